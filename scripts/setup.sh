#!/usr/bin/env bash
# Installs the Debian 12 packages the build uses (skipped when all are present) and configures
# and builds the project. Usage: scripts/setup.sh BUILD_DIR [extra cmake args...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true

packages=(g++ cmake ninja-build pkg-config ccache clang-format
          libbullet-dev nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libmicrohttpd-dev libssl-dev libsqlite3-dev libfmt-dev libimgui-dev
          libopenal-dev libvorbis-dev libicu-dev libfreetype-dev fonts-dejavu-core fonts-wqy-microhei libstb-dev
          libsdl2-dev libegl-dev libopengl-dev libgl-dev libgl1-mesa-dri
          libgtest-dev libgmock-dev libbenchmark-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$root"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Ninja builds the layer libraries side by side; a build folder made earlier keeps its generator.
generator=(-G Ninja)
[ -f "$build/CMakeCache.txt" ] && generator=()
cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" -j "$(bash "$root/scripts/build-jobs.sh" "$@")"
