#!/usr/bin/env bash
# Builds the Debian package into build-package/ from the optimized build in
# build/ (the one scripts/test.sh makes; configured the same way here when it
# is missing), so no second full build is made.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps (dpkg-dev) computes Depends from the linked libraries.
scripts/install-deps.sh dpkg-dev file

if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
if ! grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' build/CMakeCache.txt; then
  echo "package: build/ is not an optimized (Release) build; remove it or configure it so" >&2
  exit 1
fi
# The package installs below /usr (the multiarch library folder follows from
# it); the programs find their files relative to themselves, so the prefix
# places them and is written nowhere.
cmake -S . -B build -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build --target package_contents
for page in quorvane quorvane-monitor quorvanectl; do
  if [ ! -f "build/man/$page.1.gz" ]; then
    echo "package: the man page $page.1 was not built (scdoc is missing)" >&2
    exit 1
  fi
done

rm -rf build-package
cpack --config build/CPackConfig.cmake -B build-package
rm -rf build-package/_CPack_Packages
ls build-package/*.deb
