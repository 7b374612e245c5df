#!/usr/bin/env bash
# The optimized build in build/: Release, with the tests. scripts/run.sh
# starts the programs from it, scripts/test.sh runs the unit tests in it,
# and the kernel test takes its programs from it, so users run what the
# tests tested. Builds the TARGETs given, or everything.
#
#   bash scripts/build.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# The package installs below /usr; the programs find their files relative to
# themselves, so the prefix is written nowhere and the build tree works too.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_TESTS=ON \
  -DQUORVANE_SANITIZE=OFF -DCMAKE_INSTALL_PREFIX=/usr "${launcher[@]}" >/dev/null
if [ $# -eq 0 ]; then
  cmake --build build
else
  cmake --build build --target "$@"
fi
