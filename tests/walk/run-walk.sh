#!/usr/bin/env bash
# Starts the built program on a virtual X display (xcb, not offscreen) in a
# throw-away home with a family file, and lets the scripted user walk every
# command.  Fails on a crash, an exit code other than 0, a message box the
# walk did not expect (expected-messages.txt), or a walk that did not end.
#   run-walk.sh PROGRAM PLUGIN_DIR FAMILY_FILE [English|German] [SECOND_GEDCOM]
# With a second GEDCOM file the walk ends with the file commands (Save as,
# Open, Open that file, New, a recent file) on it and the first file.
set -uo pipefail

program=$1 plugins=$2 family=$3 lang=${4:-English} second=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xauth; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup.sh installs it)." >&2; exit 1; }
done

home=$(mktemp -d "${TMPDIR:-/tmp}/wzk-walk.XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config/Wurzelkorb" "$home/data" "$home/cache" "$home/runtime" "$home/out"
chmod 700 "$home/runtime"
# The first place of the list gets coordinates, so that the place manager
# opens with its map.
awk '{ print } !done && /^2 PLAC ,,,England\r?$/ { cr = /\r$/ ? "\r" : ""; print "3 MAP" cr; print "4 LATI N51.5" cr; print "4 LONG W0.12" cr; done = 1 }' \
  "$family" >"$home/data/$(basename "$family")"
second_copy=
if [[ -n $second ]]; then
  second_copy=$home/data/second-$(basename "$second")
  cp "$second" "$second_copy"
fi
# No update check and map tiles only from this machine: the walk stays off
# the network; the language as asked.
cat >"$home/config/Wurzelkorb/Wurzelkorb4.ini" <<EOF
[Allgemein]
LangName=$lang
AutoCheckUpdates=0
[Karten]
TileUrl=http://127.0.0.1:9/{z}/{x}/{y}.png
GeocodingUrl=http://127.0.0.1:9/search
EOF

log=$home/walk.log
status=0
HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
XDG_RUNTIME_DIR=$home/runtime TMPDIR=$home \
QT_QPA_PLATFORM=xcb QT_PLUGIN_PATH=$plugins QT_QPA_GENERIC_PLUGINS=wzkwalk \
WZK_WALK_LOG=$log WZK_WALK_EXPECT=$here/expected-messages.txt WZK_WALK_OUT=$home/out WZK_WALK_SECOND=$second_copy \
  timeout --kill-after=30 4000 \
  xvfb-run -a -s "-screen 0 1600x1000x24" \
  "$here/../support/no-outside-connect.sh" "$program" "$home/data/$(basename "$family")" \
  >"$home/program.out" 2>&1 || status=$?

cat "$log" 2>/dev/null
if [[ -n ${WZK_WALK_KEEP:-} ]]; then
  mkdir -p "$WZK_WALK_KEEP" && cp "$log" "$home/program.out" "$WZK_WALK_KEEP/" 2>/dev/null
fi
fail=0
if ((status != 0)); then
  echo "The program ended with exit code $status." >&2
  tail -n 60 "$home/program.out" >&2
  fail=1
fi
if ! grep -q "walk: .* commands walked, 0 failures" "$log" 2>/dev/null; then
  echo "The walk did not finish without failures." >&2
  grep "FAIL" "$log" >&2
  fail=1
fi
exit $fail
