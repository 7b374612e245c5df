#!/usr/bin/env bash
# Builds the Debian package into build-package/ from the optimized build in
# build/ (the one scripts/test.sh makes, through scripts/build.sh), so no
# second full build is made.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps (dpkg-dev) computes Depends from the linked libraries.
scripts/install-deps.sh dpkg-dev file

bash scripts/build.sh package_contents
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
