#!/bin/sh
# Builds and runs the template library reader's fuzz target with libFuzzer (clang 14).
# Not part of the CI build. Usage: tools/fuzz/build.sh [OUT_DIR] [-- libFuzzer options]
#   e.g. tools/fuzz/build.sh build-fuzz -- -runs=10000000
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build-fuzz}
[ $# -gt 0 ] && shift
[ "${1:-}" = "--" ] && shift
mkdir -p "$out/corpus"
clang++-14 -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" $(pkg-config --cflags Qt6Core) \
  "$here/TemplateReaderFuzzer.cpp" "$root/src/faces/TemplateFormat.cpp" \
  $(pkg-config --libs Qt6Core) -o "$out/template_reader_fuzzer"
# Seeds: an empty library, and one with two small templates.
python3 "$here/make_seeds.py" "$out/corpus"
if [ $# -gt 0 ]; then
  cd "$out" && ./template_reader_fuzzer -max_len=2048 "$@" corpus
fi
