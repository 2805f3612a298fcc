#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs, only those that are missing.
# Sourced by ./play and ./test.
set -euo pipefail

SKYLINE_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libspdlog-dev libfmt-dev libcli11-dev nlohmann-json3-dev libglm-dev
  libsqlite3-dev libbullet-dev libbox2d-dev libenet-dev
  libsdl2-dev libepoxy-dev libegl-dev libgl1-mesa-dri libopenal-dev libpng-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev libicu-dev
  fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev
  xvfb xauth
  libcpp-httplib-dev libpqxx-dev postgresql clang libfuzzer-14-dev libssl-dev
  libcurl4-openssl-dev libturbojpeg0-dev libpugixml-dev zlib1g-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libnotify-bin
  libdbus-1-dev dbus-daemon
)

skyline_install_missing() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures and builds one build folder, whole or only the targets named after --target:
#   skyline_build <folder> <cmake options...> [--target <target>...]
skyline_build() {
  local dir="$1"
  shift
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != --target ]; do
    options+=("$1")
    shift
  done
  if [ $# -gt 0 ]; then
    shift
    targets=(--target "$@")
  fi
  cmake -S "$SKYLINE_ROOT" -B "$dir" -G Ninja "${options[@]}" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
}
