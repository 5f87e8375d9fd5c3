#!/usr/bin/env bash
# Runs the README's two commands, exactly as printed there, on a fresh Debian 12 as a newcomer
# has it: a minbase bookworm root made with debootstrap from this machine's apt sources, with
# only git and ca-certificates added, this machine's apt sources and npm configuration (with the
# certificate it names) copied in, and a clone of the commit under test. They run as root in a
# clean environment, so an install step the setup script lacks fails here. Then runs each
# COMMAND given, in the same clone (CI runs memcheck on the dev build there).
#
# usage: .ci/fresh-debian.sh [COMMAND]...      (as root; called by .ci/run)
#
# The debootstrap base is cached in /var/cache/thunderquill-ci for 30 days. Everything is
# mounted in a private mount namespace, so no mount can reach the host's, and the exit trap
# unmounts it all and removes the root however the script ends.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-debian: needs root (debootstrap, mount, chroot)" >&2
  exit 1
fi
[ -n "${TQ_FRESH_NAMESPACE:-}" ] ||
  TQ_FRESH_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
cd "$(dirname "$0")/.."

suite=bookworm
cache=/var/cache/thunderquill-ci
base=$cache/$suite-minbase-git.tar.gz
commit=$(git rev-parse HEAD)
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "fresh-debian: uncommitted changes are not tested there, only $commit"
# The README's first code block holds the two commands.
mapfile -t commands < <(awk '/^```/ { if (open) exit; open = 1; next } open' README.md)
if [ ${#commands[@]} -ne 2 ]; then
  echo "fresh-debian: README.md's first code block holds ${#commands[@]} lines, not 2" >&2
  exit 1
fi

root=""
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  set +e
  [ "$status" -eq 0 ] || echo "fresh-debian: failed (exit $status)" >&2
  if [ -n "$root" ]; then
    # Whatever still runs in the root (an interrupted command's children) holds its mounts.
    for proc in /proc/[0-9]*; do
      [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && kill -KILL "${proc#/proc/}"
    done 2>/dev/null
    umount -R "$root" 2>/dev/null || umount -R -l "$root" 2>/dev/null
    if awk -v r="$root" '$2 == r || index($2, r "/") == 1 { found = 1 } END { exit !found }' \
      /proc/self/mounts; then
      echo "fresh-debian: $root is still mounted; left in place" >&2
    else
      rm -rf --one-file-system "$root"
    fi
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs a command line in the root's clone as root's login shell does, with nothing of this
# environment. In the background, so that a signal reaches the trap at once; with every
# signal's default handling, which a background job would not have (SIGINT ignored).
in_root() {
  chroot "$root" /usr/bin/env -i --default-signal HOME=/root TERM=dumb /bin/bash -l -c \
    "cd /root/thunderquill && $1" &
  wait $!
}

command -v debootstrap >/dev/null ||
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq debootstrap >/dev/null
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' |
  awk -v suite=$suite '$2 == suite { print $1; exit }')
[ -n "$mirror" ] || { echo "fresh-debian: no apt source for $suite (apt-get update?)" >&2; exit 1; }

root=$(mktemp -d /var/tmp/thunderquill-fresh.XXXXXX)
chmod 755 "$root"
find "$cache" -name "$(basename "$base")" -mtime +30 -delete 2>/dev/null || true
if [ ! -f "$base" ]; then
  echo "fresh-debian: debootstrap $suite from $mirror"
  debootstrap --variant=minbase --include=git,ca-certificates "$suite" "$root" "$mirror" \
    >/dev/null 2>&1 || { tail -30 "$root/debootstrap/debootstrap.log" >&2; exit 1; }
  rm -f "$root"/var/cache/apt/archives/*.deb
  mkdir -p "$cache"
  tar --numeric-owner -czpf "$base.part" -C "$root" . && mv "$base.part" "$base"
else
  tar --numeric-owner -xzpf "$base" -C "$root"
fi

# This machine's name resolution, apt sources and fetch settings (such as not checking a
# snapshot's dates).
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
rm -f "$root/etc/apt/sources.list"
cp -p /etc/apt/sources.list "$root/etc/apt/" 2>/dev/null || true
find /etc/apt/sources.list.d -maxdepth 1 \( -name '*.list' -o -name '*.sources' \) \
  -exec cp -p {} "$root/etc/apt/sources.list.d/" \;
apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::)' \
  >"$root/etc/apt/apt.conf.d/99this-machine" || true
# This machine's npm configuration as root's, with the certificate bundle it names.
if command -v npm >/dev/null; then
  npmrc=$root/root/.npmrc
  for config in "$(npm config get globalconfig)" "$(npm config get userconfig)"; do
    if [ -f "$config" ]; then sed '/^cafile=/d' "$config" >>"$npmrc"; fi
  done
  cafile=$(npm config get cafile)
  if [ -f "$cafile" ]; then
    cp "$cafile" "$root/etc/ssl/this-machine-npm-ca.pem"
    echo "cafile=/etc/ssl/this-machine-npm-ca.pem" >>"$npmrc"
  fi
fi

git clone -q "$PWD" "$root/root/thunderquill"
git -C "$root/root/thunderquill" checkout -q --detach "$commit"

# The root on itself, so that / in it is a mount point as on a machine (the fault tests
# mount over it in namespaces of their own).
mount --bind "$root" "$root"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"

for i in 0 1; do
  echo "fresh-debian: README command $((i + 1)): ${commands[i]}"
  began=$SECONDS
  in_root "${commands[i]}"
  echo "fresh-debian: README command $((i + 1)) took $((SECONDS - began)) s"
done
for extra in "$@"; do
  echo "fresh-debian: $extra"
  began=$SECONDS
  in_root "$extra"
  echo "fresh-debian: $extra took $((SECONDS - began)) s"
done
