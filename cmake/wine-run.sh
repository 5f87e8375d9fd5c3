#!/bin/sh
# wine-run.sh PREFIX [PROGRAM [ARGS...]]
# Runs a Windows program under Wine with a private prefix, and exits with its exit code. The
# prefix is made on first use (given no program, that is all it does): quiet, without the
# Mono and Gecko installers, and with unmanaged X11 windows, since a managed window that
# closes stalls for about two seconds under Xvfb, where no window manager answers. Programs
# that open windows need a display: run the caller inside xvfb-run -a.
set -eu
case $1 in
  /*) prefix=$1 ;;
  *) prefix=$PWD/$1 ;;
esac
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

if [ ! -e "$prefix/.tq-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  # Callers may start in parallel: the first makes the prefix while the others wait.
  (
    flock 9
    if [ ! -e "$prefix/.tq-ready" ]; then
      wineboot -i >/dev/null 2>&1
      wineserver -w
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
      wineserver -w
      touch "$prefix/.tq-ready"
    fi
  ) 9>"$prefix.lock"
fi

[ $# -eq 0 ] && exit 0
exec wine "$@"
