#!/usr/bin/env bash
# Installs what the build needs, builds, and then runs the program or the tests.
#   tools/quenmark.sh run    install, build, start Quenmark
#   tools/quenmark.sh test   install, build, run every test with CTest
#   tools/quenmark.sh build  install and build only
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUENMARK_BUILD_DIR:-$here/build}"
mode="${1:-run}"

packages=(
  cmake ninja-build g++ pkg-config
  qtbase5-dev qtbase5-dev-tools qtdeclarative5-dev qtdeclarative5-dev-tools
  qtquickcontrols2-5-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools
  libqt5sql5-sqlite libqt5xml5 libqt5printsupport5 libqt5dbus5 libqt5network5
  qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-layouts
  qml-module-qtquick-controls2 qml-module-qtquick-templates2 qml-module-qtquick-controls
  qml-module-qtquick-dialogs qml-module-qtgraphicaleffects qml-module-qtqml-models2
  qml-module-qt-labs-folderlistmodel qml-module-qt-labs-calendar qml-module-qttest
  fonts-open-sans fonts-dejavu-core libgl1-mesa-dri xvfb xauth
  qtkeychain-qt5-dev libsecret-1-0 gnome-keyring dbus dbus-bin dbus-daemon dunst
  fonts-urw-base35 fonts-liberation2 fonts-courier-prime
  libkf5calendarcore-dev libsodium-dev imagemagick libsqlite3-dev zlib1g-dev libfontconfig-dev
  libqt5x11extras5-dev libxcb-keysyms1-dev xdotool xdg-utils desktop-file-utils
  qtwebengine5-dev qml-module-qtwebengine
  libkf5mime-dev libkf5contacts-dev libkf5archive-dev poppler-utils libxml2-utils unzip
  avahi-daemon avahi-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"

case "$mode" in
  run)
    # A user copy of the desktop entry that starts this build, registered
    # as the handler of quenmark: links.
    apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
    mkdir -p "$apps"
    sed "s|^Exec=quenmark|Exec=$build/quenmark|" "$build/quenmark.desktop" > "$apps/quenmark.desktop"
    icons="${XDG_DATA_HOME:-$HOME/.local/share}/icons/hicolor/scalable/apps"
    mkdir -p "$icons" && cp "$here/resources/desktop/quenmark.svg" "$icons/quenmark.svg"
    if command -v xdg-mime >/dev/null; then
      xdg-mime default quenmark.desktop x-scheme-handler/quenmark || true
    fi
    command -v update-desktop-database >/dev/null && update-desktop-database "$apps" || true
    exec "$build/quenmark" "${@:2}"
    ;;
  test)
    cd "$build"
    # QML tests run on the offscreen platform (set per test); -j keeps CI short.
    ctest --output-on-failure -j "$(nproc)"
    ;;
  build)
    ;;
  *)
    echo "usage: $0 run|test|build" >&2
    exit 2
    ;;
esac
