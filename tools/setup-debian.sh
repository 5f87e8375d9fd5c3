#!/usr/bin/env bash
# Installs what building and testing Thunderquill needs on Debian 12: the compiler, CMake,
# GoogleTest, Google Benchmark, CLI11 (the host's option parser), nlohmann-json (its reports
# and the bolt designer's requests), tinygltf (its glTF files), cpp-httplib (the bolt
# designer's server), clang-format (the tests check every source is formatted), clang for the
# fuzzers, valgrind, Node.js with the npm packages the build and tests use (three.js for the
# designer's page, an independent object file reader, the Khronos glTF validator, a browser
# driver), Chromium for the page tests, Blender with numpy for the glTF import test, help2man
# for the manual pages, dpkg-dev for the .deb archive and lintian to check it. Skips what is
# already there; run as root or with sudo.
#
# With --tool, only what the tool preset (the program and both modules, no tests, benchmarks or
# designer) needs: CMake, make, the compiler and the three header-only libraries.
set -euo pipefail
cd "$(dirname "$0")/.."

tool_only=0
case "${1:-}" in
  --tool) tool_only=1 ;;
  "") ;;
  *) echo "usage: tools/setup-debian.sh [--tool]" >&2; exit 2 ;;
esac

if [ $tool_only -eq 1 ]; then
  packages=(cmake g++ make libcli11-dev nlohmann-json3-dev libtinygltf-dev)
else
  packages=(cmake g++ make libgtest-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
    libtinygltf-dev clang-14 libclang-rt-14-dev valgrind chromium blender python3-numpy
    imagemagick help2man man-db dpkg-dev libcpp-httplib-dev lintian clang-format
    parallel)
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
  command -v python3 >/dev/null 2>&1 || packages+=(python3)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  # Waits for another install's lock instead of failing at once.
  apt=(apt-get -o DPkg::Lock::Timeout=600)
  $sudo "${apt[@]}" update -qq
  $sudo "${apt[@]}" install -y -qq "${missing[@]}" >/dev/null
fi

[ $tool_only -eq 1 ] && exit 0
for folder in hostsim/design/page tests/lwob_reader tests/gltf_validator \
  tests/hostsim/preview/page tests/hostsim/design/page; do
  [ -d "$folder/node_modules" ] || npm ci --prefix "$folder" --no-audit --no-fund --loglevel=error
done
