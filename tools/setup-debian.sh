#!/usr/bin/env bash
# Installs what building and testing Thunderquill needs on Debian 12: the compiler, CMake,
# GoogleTest, Google Benchmark, CLI11 (the host's option parser), nlohmann-json (its reports
# and the bolt designer's requests), tinygltf (its glTF files), cpp-httplib (the bolt
# designer's server), clang-format (the tests check every source is formatted), clang for the
# fuzzers, valgrind, Node.js with the npm packages the build and tests use (three.js for the
# designer's page, an independent object file reader, the Khronos glTF validator, a browser
# driver), Chromium for the page tests, Blender with numpy for the glTF import test, help2man
# for the manual pages, dpkg-dev for the .deb archive, lintian to check it, GNU Parallel for
# the farm recipe's test, and a locale with a decimal comma (de_DE.UTF-8) for the test that
# files keep their form under one. Skips what is already there, so a second run installs
# nothing; run as root or with sudo.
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
  packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
    nlohmann-json3-dev libtinygltf-dev clang-14 libclang-rt-14-dev valgrind chromium blender
    python3-numpy imagemagick help2man man-db dpkg-dev libcpp-httplib-dev pkgconf locales lintian
    clang-format parallel)
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
  command -v python3 >/dev/null 2>&1 || packages+=(python3)
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-debian: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Waits for another install's lock instead of failing at once.
  apt=(apt-get -o DPkg::Lock::Timeout=600)
  $sudo "${apt[@]}" update -qq
  $sudo "${apt[@]}" install -y -qq "${missing[@]}" >/dev/null
fi

[ $tool_only -eq 1 ] && exit 0

if ! locale -a | grep -qix 'de_DE.utf-\?8'; then
  echo "setup-debian: generating the de_DE.UTF-8 locale"
  $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  $sudo locale-gen >/dev/null
fi

npm_folders=(hostsim/design/page tests/lwob_reader tests/gltf_validator
  tests/hostsim/preview/page tests/hostsim/design/page)
# The oldest Node.js major version every locked package accepts ("engines": ">=N").
need_node=$(cat "${npm_folders[@]/%//package-lock.json}" |
  sed -n 's/^ *"node": ">=\([0-9]*\).*/\1/p' | sort -n | tail -1)
node_version=$(node --version)
node_major=${node_version#v}
node_major=${node_major%%.*}
if [ "$node_major" -lt "${need_node:-0}" ]; then
  echo "setup-debian: Node.js $node_version is older than $need_node, which the npm packages" \
    "need; install Node.js $need_node or newer" >&2
  exit 1
fi
for folder in "${npm_folders[@]}"; do
  # npm ls fails when a package is missing or not the locked version.
  npm ls --prefix "$folder" --all >/dev/null 2>&1 && continue
  echo "setup-debian: npm ci in $folder"
  npm ci --prefix "$folder" --no-audit --no-fund --loglevel=error
done
