#!/usr/bin/env bash
# Checks the package list of tools/setup.sh against a configured build: every
# CMake package the configure found (a <Name>_DIR entry of CMakeCache.txt)
# must come from a Debian package that the list, or what the listed packages
# depend on, installs; and every listed name must be a real package.  A
# machine that happened to have a package the list forgets would otherwise
# hide the gap until a fresh machine fails to configure.
#   tools/check-packages.sh [build/CMakeCache.txt]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${1:-$root/build/CMakeCache.txt}"
source "$root/tools/setup.sh"

if [[ ! -f $cache ]]; then
  echo "No $cache: configure first (tools/setup.sh, wzk_build)." >&2
  exit 1
fi

mapfile -t listed < <(wzk_packages)
failed=0

# Names only: a purely virtual name is never reported installed, so setup
# would install it on every run.
declare -A real=()
while read -r _ name; do
  real[$name]=1
done < <(apt-cache show --no-all-versions "${listed[@]}" 2>/dev/null | grep '^Package: ' || true)
for p in "${listed[@]}"; do
  if [[ -z ${real[$p]:-} ]]; then
    echo "tools/setup.sh lists $p, which is no real package."
    failed=1
  fi
done

# What installing the list brings, without recommended packages (setup
# installs with --no-install-recommends).
declare -A closure=()
while read -r name; do
  name=${name#<}
  name=${name%>}
  closure[${name%%:*}]=1
done < <(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
           --no-replaces --no-enhances "${listed[@]}" 2>/dev/null | grep -v '^ ' || true)

# The configuration file of every CMake package found.
declare -A configs=()  # file -> package name
while IFS='=' read -r key dir; do
  name=${key%%_DIR:*}
  [[ -d $dir ]] || continue
  lower=$(tr '[:upper:]' '[:lower:]' <<<"$name")
  for f in "$dir/${name}Config.cmake" "$dir/${lower}-config.cmake"; do
    if [[ -f $f ]]; then
      configs[$f]=$name
      break
    fi
  done
done < <(grep -E '^[A-Za-z0-9_]+_DIR:PATH=' "$cache" || true)

# Their owners in one dpkg call ("pkg:arch, pkg:arch: path" a line); a
# merged /usr is looked up under its other spelling.
declare -A owners=()  # file -> owning packages
read_owners() {
  local line who path alt
  while IFS= read -r line; do
    [[ $line == diversion* ]] && continue
    who=${line%%: /*}
    path=/${line#*: /}
    who=$(tr ',' '\n' <<<"$who" | sed 's/^ *//; s/:.*$//' | tr '\n' ' ')
    for alt in "$path" "/usr$path" "${path#/usr}"; do
      if [[ -n ${configs[$alt]:-} ]]; then
        owners[$alt]="${owners[$alt]:-}$who"
      fi
    done
  done < <(dpkg -S "$@" 2>/dev/null || true)
}
if ((${#configs[@]})); then
  read_owners "${!configs[@]}"
  unowned=()
  for f in "${!configs[@]}"; do
    if [[ -z ${owners[$f]:-} ]]; then
      if [[ $f == /usr/* ]]; then unowned+=("${f#/usr}"); else unowned+=("/usr$f"); fi
    fi
  done
  if ((${#unowned[@]})); then
    read_owners "${unowned[@]}"
  fi
fi

checked=0
for f in "${!configs[@]}"; do
  name=${configs[$f]}
  checked=$((checked + 1))
  if [[ -z ${owners[$f]:-} ]]; then
    echo "$name ($f) comes from no Debian package."
    failed=1
    continue
  fi
  installed=0
  for p in ${owners[$f]}; do
    if [[ -n ${closure[$p]:-} ]]; then installed=1; fi
  done
  if ((!installed)); then
    echo "$name ($f) comes from ${owners[$f]% }, which tools/setup.sh does not install."
    failed=1
  fi
done

if ((checked == 0)); then
  echo "No CMake package found in $cache."
  failed=1
fi
if ((failed)); then
  echo "Add the missing packages to WZK_PACKAGES in tools/setup.sh."
  exit 1
fi
echo "All $checked CMake packages of the build come from packages tools/setup.sh installs."
