#!/usr/bin/env bash
# Runs a test binary as a person runs one by hand, with HOME and the XDG
# folders pointing at a home that holds settings, documents, a trash and a
# temporary-file register, and fails unless the binary passes and leaves the
# home exactly as it was: the same entries, modes, sizes, times and bytes.
#   home-untouched.sh BINARY [ARGS...]
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/wzk-home-check.XXXXXX")
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
home=$work/home

# UTF-16 with a byte-order mark, as the program writes its settings; German
# as the language, and values the tests of settings and tags would change.
utf16() { printf '\xff\xfe'; printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE; }
mkdir -p "$home/.config/Wurzelkorb" "$home/Documents/Wurzelkorb" "$home/Pictures" "$home/Desktop" \
  "$home/.local/share/Trash/files" "$home/.local/share/Trash/info" "$home/.cache/Wurzelkorb" \
  "$home/.qttest/config/Wurzelkorb" "$work/run"
chmod 700 "$work/run"
utf16 $'[Allgemein]\r\nLangID=1031\r\nEndOfSortInfo=1\r\n[FavTags]\r\nIndiFavTags=BIRT,DEAT\r\nFamFavTags=MARR\r\n' \
  >"$home/.config/Wurzelkorb/Wurzelkorb4.ini"
cp "$home/.config/Wurzelkorb/Wurzelkorb4.ini" "$home/.qttest/config/Wurzelkorb/Wurzelkorb4.ini"
printf '[Files]\r\n1=WzkTemp1.tmp\r\n' >"$home/.config/Wurzelkorb/WzkTemp.ini"
printf 'unsaved work\n' >"$home/.config/Wurzelkorb/WzkTemp1.tmp"
printf '0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n0 TRLR\n' >"$home/Documents/Wurzelkorb/family.ged"
printf 'picture\n' >"$home/Pictures/anna.jpg"
printf 'gone\n' >"$home/.local/share/Trash/files/old.txt"
printf '[Trash Info]\nPath=/somewhere/old.txt\nDeletionDate=2025-01-01T10:00:00\n' \
  >"$home/.local/share/Trash/info/old.txt.trashinfo"
printf 'cached\n' >"$home/.cache/Wurzelkorb/cache.bin"

snapshot() {
  (cd "$home" && find . -printf '%p  %y %m %s %T@ %l\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}
before=$(snapshot)

status=0
env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$work/run" "$@" >"$work/output" 2>&1 || status=$?

after=$(snapshot)
if [[ $before != "$after" ]]; then
  echo "$(basename "$1") changed the home it ran in:"
  diff <(echo "$before") <(echo "$after") || true
  exit 1
fi
if ((status != 0)); then
  tail -n 40 "$work/output"
  echo "$(basename "$1") failed (exit $status)."
  exit 1
fi
echo "$(basename "$1") passed and left the home as it was."
