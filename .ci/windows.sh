#!/usr/bin/env bash
# Windows CI: cross-builds the modules, the replacement host and the tests with MinGW-w64 for
# i686 and x86_64, checks that each module exports only _mod_descrip and needs only DLLs
# that come with Windows, runs the tests under Wine inside Xvfb, and packs and checks each
# architecture's release zip. Installs what it needs (about 4 GB once; skipped when
# present). Called by .ci/run; runs alone as well.
set -euo pipefail
cd "$(dirname "$0")/.."

export DEBIAN_FRONTEND=noninteractive
packages=(cmake libgtest-dev libcli11-dev nlohmann-json3-dev libtinygltf-dev g++-mingw-w64-i686
  g++-mingw-w64-x86-64 wine wine64
  wine32:i386 fonts-wine xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "== installing ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  # Waits for another install's lock instead of failing at once.
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}" >/dev/null
fi

# Requires ctest's closing line with at least one test run: a Windows program that fails to
# start under Wine can end with 0, so an exit code alone proves nothing.
require_ctest_summary() {
  local log=$1
  if ! grep -Eq '^100% tests passed, 0 tests failed out of [1-9][0-9]*' "$log"; then
    echo "!! $log: no passing ctest summary" >&2
    return 1
  fi
}

for preset in windows-x86 windows-x64; do
  build=build/$preset
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"

  echo "== $preset: exports of the modules"
  objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$build/CMakeCache.txt")
  shopt -s nullglob
  modules=("$build"/bin/*.p)
  shopt -u nullglob
  [ ${#modules[@]} -gt 0 ] || { echo "!! no modules in $build/bin" >&2; exit 1; }
  for module in "${modules[@]}"; do
    cmake -DOBJDUMP="$objdump" -DPLUGIN="$module" -P cmake/CheckPluginExports.cmake
  done

  echo "== $preset: tests under Wine"
  log=$build/ctest.log
  prefix=$PWD/$build/wine
  status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" 2>&1 | tee "$log" ||
    status=$?
  if [ "$status" -eq 0 ] && [ "$preset" = windows-x86 ]; then
    # The dialog smoke set once more as one run each, for GoogleTest's own closing line.
    for smoke in win32_dialog_tests win32_module_dialog_tests win32_dialogs_command_tests; do
      echo "== $preset: $smoke"
      smoke_log=$build/$smoke.log
      xvfb-run -a -s "-screen 0 1280x1024x24" cmake/wine-run.sh "$prefix" \
        "$build/bin/$smoke.exe" 2>&1 | tee "$smoke_log" || status=$?
      grep -Eq '^\[  PASSED  \] [1-9][0-9]* tests?\.' "$smoke_log" &&
        ! grep -q '^\[  FAILED  \]' "$smoke_log" || { echo "!! $smoke did not pass" >&2; status=1; }
    done
  fi
  # Leaves no Wine process of this build behind for the next one.
  WINEPREFIX=$prefix wineserver -k || true
  [ "$status" -eq 0 ] || exit "$status"
  require_ctest_summary "$log"

  echo "== $preset: release archive"
  cpack --preset "$preset"
  xvfb-run -a -s "-screen 0 1280x1024x24" tools/check-archives.sh "$build"
  WINEPREFIX=$prefix wineserver -k || true
done
