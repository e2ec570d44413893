#!/usr/bin/env bash
# Runs a test binary under strace and fails when any of its processes
# connects anywhere but the loopback addresses or a local socket: tests
# serve what they download from 127.0.0.1 and never depend on the network.
#   no-outside-connect.sh BINARY [ARGS...]
set -uo pipefail

if ! command -v strace >/dev/null; then
  echo "strace is missing (tools/setup.sh installs it)." >&2
  exit 1
fi
trace=$(mktemp "${TMPDIR:-/tmp}/wzk-connect.XXXXXX") || exit 1
trap 'rm -f "$trace"' EXIT

# With a seccomp filter only connect() stops the process: no slower run.
strace -f --seccomp-bpf -qq -e trace=connect -o "$trace" "$@"
status=$?

# Allowed: local sockets, a disconnect (AF_UNSPEC), the kernel (netlink),
# and 127.0.0.1 or ::1 (also as a mapped IPv4 address).
outside=$(grep -F 'connect(' "$trace" | grep -v -F 'resumed>' |
  grep -v -E 'sa_family=(AF_UNIX|AF_UNSPEC|AF_NETLINK)[,}]' |
  grep -v -E 'sa_family=AF_INET, sin_port=htons\([0-9]+\), sin_addr=inet_addr\("127\.0\.0\.1"\)' |
  grep -v -E 'sa_family=AF_INET6, .*inet_pton\(AF_INET6, "(::1|::ffff:127\.0\.0\.1)"')
if [[ -n $outside ]]; then
  echo "$(basename "$1") connected beyond this machine:" >&2
  echo "$outside" >&2
  exit 1
fi
exit "$status"
