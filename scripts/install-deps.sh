#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are not installed yet.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/packages.txt" | sed -e 's/\s*#.*//' -e 's/\s*$//')
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "error: missing packages (${missing[*]}); run as root or install sudo" >&2
    exit 1
  fi
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# Another install may be running (a second checkout's `make`, the system's updates): wait for it, up to
# ten minutes, instead of failing. apt-get waits for the package manager's lock itself; its update does
# not wait for the package lists' lock, so that one is tried again while another update holds it.
lock_wait=600
apt_get=($sudo env LC_ALL=C apt-get -o "DPkg::Lock::Timeout=$lock_wait")
for ((waited = 0; ; waited += 5)); do
  if out=$("${apt_get[@]}" update -qq 2>&1); then
    [ -n "$out" ] && printf '%s\n' "$out"
    break
  fi
  if ! grep -q 'Could not get lock' <<<"$out" || [ "$waited" -ge "$lock_wait" ]; then
    printf '%s\n' "$out" >&2
    exit 1
  fi
  [ "$waited" -eq 0 ] && echo "Waiting for another package install to finish..."
  sleep 5
done
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
