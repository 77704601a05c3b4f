#!/usr/bin/env bash
# Regenerates the README's pictures of the screens, docs/screens/*.png, from the program
# itself, rendered headlessly; they are the golden images the test tools.snapshot compares
# the renders with. Builds the snapshot tool first, in build-snapshot/ (or
# $BUILD_DIR), configuring that tree if it is not yet.
set -euo pipefail
cd "$(dirname "$0")/../.."

build_dir=${BUILD_DIR:-build-snapshot}
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build_dir" --target verbquiz_snapshot -j "$(nproc)"
"$build_dir/tools/snapshot/verbquiz_snapshot" docs/screens
ls -l docs/screens/*.png
