#!/usr/bin/env bash
# Installs what is missing, builds, and starts Wurzelkorb (optionally with a file).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
wzk_install_missing
wzk_build
exec build/bin/wurzelkorb "$@"
