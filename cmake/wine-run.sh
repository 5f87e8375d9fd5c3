#!/bin/sh
# wine-run.sh PREFIX [PROGRAM [ARGS...]]
# Runs a Windows program under Wine with a private prefix, and exits with its exit code. The
# prefix is made on first use (given no program, that is all it does): quiet, without the
# Mono and Gecko installers, with Wine's Marlett font for the title bars' buttons, with
# unmanaged X11 windows, since a managed window that closes stalls for about two seconds
# under Xvfb, where no window manager answers, and with no crash dialog, which would wait for
# a click that never comes (the crash is reported on stderr and the program fails). Programs
# that open windows need a display: run the caller inside xvfb-run -a.
set -eu
case $1 in
  /*) prefix=$1 ;;
  *) prefix=$PWD/$1 ;;
esac
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Marks a prefix with all the settings below; a new name when they change.
ready=.tq-prefix-3

if [ ! -e "$prefix/$ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  # Callers may start in parallel: the first makes the prefix while the others wait.
  (
    flock 9
    if [ ! -e "$prefix/$ready" ]; then
      wineboot -i >/dev/null 2>&1
      wineserver -w
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
      wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
      wineserver -w
      # Wine draws the title bar's buttons with glyphs of its Marlett font (Debian's
      # fonts-wine), and finds it only in the prefix's Fonts folder: without it the close
      # box shows the letter "r".
      if [ -e /usr/share/wine/fonts/marlett.ttf ]; then
        cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/"
      fi
      touch "$prefix/$ready"
    fi
  ) 9>"$prefix.lock"
fi

[ $# -eq 0 ] && exit 0

# A Windows test program that cannot start under Wine may end with 0 having printed nothing,
# so a GoogleTest case run passes only with GoogleTest's own verdict in its output.
gtest_case=false
for arg in "$@"; do
  case $arg in --gtest_filter=*) gtest_case=true ;; esac
done
if ! $gtest_case; then
  exec wine "$@"
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# Under a heavy parallel load Wine now and then fails to launch the program at all
# ("Application could not be started"), or hands back a failing exit code for a program
# whose every test passed; neither is a verdict on the test, so the run is repeated. A test
# that really fails fails every time.
for attempt in 1 2 3; do
  status=0
  wine "$@" >"$out" 2>&1 || status=$?
  [ "$status" -ne 0 ] || break
  if grep -q 'Application could not be started' "$out"; then
    echo "wine-run.sh: Wine could not start $1 (attempt $attempt)" >&2
  elif grep -Eq '^\[  PASSED  \] ' "$out" && ! grep -Eq '^\[  FAILED  \] ' "$out"; then
    echo "wine-run.sh: $1 passed but Wine gave exit code $status (attempt $attempt)" >&2
  else
    break
  fi
  sleep 1
done
cat "$out"
if [ "$status" -eq 0 ] && ! grep -Eq '^\[  (PASSED  |SKIPPED )\] ' "$out"; then
  echo "wine-run.sh: $1 ended without GoogleTest's verdict; it may not have started" >&2
  exit 1
fi
exit "$status"
