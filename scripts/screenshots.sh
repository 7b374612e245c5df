#!/usr/bin/env bash
# Renders every window and dialog in each language, the main window's
# controls in each of their states, the window during an Apply and the tray
# monitor into build/screenshots/, on the offscreen platform with the
# virtual mouse. Nothing of the user's is read or written.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
bash scripts/build.sh quorvane-screenshots ui_local
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/config" "$sandbox/runtime"
chmod 700 "$sandbox/runtime"
rm -rf build/screenshots
HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_RUNTIME_DIR="$sandbox/runtime" \
  QT_QPA_PLATFORM=offscreen QUORVANE_DEVICE=emulator \
  build/bin/quorvane-screenshots build/screenshots
echo "screenshots: $(ls build/screenshots | wc -l) files in build/screenshots/"
