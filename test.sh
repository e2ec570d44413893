#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
#   ./test.sh --sanitize   builds the file readers' tests (with the command-line
#                          driver they run: the chart, list and book writers on
#                          the hostile files) and the whole program with
#                          AddressSanitizer and UndefinedBehaviorSanitizer in
#                          build-asan/, runs the readers' tests and the
#                          real-display walk on it; any finding stops the run
#                          with a failure.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
wzk_install_missing
export QT_QPA_PLATFORM=offscreen
if [[ "${1:-}" == "--sanitize" ]]; then
  flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$flags" >/dev/null
  cmake --build build-asan -j "$(nproc)" --target test_fileio test_platform wzk_resources wurzelkorb wzkwalk
  # Qt's own libraries are not instrumented; leaks in them are not ours, nor
  # the web engine's own allocator pairs (it frees a page's parts at exit
  # with sizes of its own).
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  build-asan/bin/test_fileio
  # The Exif reader takes offsets and counts from the files it reads.
  build-asan/bin/test_platform --gtest_filter='ExifReader.*'
  # The whole program as a user runs it, on a real X display.
  unset QT_QPA_PLATFORM
  for lang in English German; do
    tests/walk/run-walk.sh build-asan/bin/wurzelkorb build-asan/walk tests/fixtures/real-gedcom/royal92.ged "$lang" \
      tests/fixtures/real-gedcom/washington-familyorigins.ged
  done
  exit 0
fi
wzk_build
ctest --test-dir build --output-on-failure -j "$(nproc)"
