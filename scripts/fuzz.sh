#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers into build-fuzz/ and runs each for 30 s
# from a small seed corpus made here. Fails on a finding; its input is left in build-fuzz/findings/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
seconds=${FUZZ_SECONDS:-30}
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DGLOWMAR_FUZZ=ON -DBUILD_TESTING=OFF -DGLOWMAR_BENCH=OFF ${GLOWMAR_CMAKE_ARGS:-}
cmake --build "$build" --target record_decoder_fuzz profile_reader_fuzz

corpus="$build/corpus"
rm -rf "$corpus"
mkdir -p "$corpus/record" "$corpus/profile" "$build/findings"

# Records: empty user and project records, a user record with texts, one with a count past the end.
head -c 10 /dev/zero >"$corpus/record/empty-user"
head -c 150 /dev/zero >"$corpus/record/empty-project"
printf '\x02\x00r1\x00\x00\x00\x00\x03\x00abc\x01\x00' >"$corpus/record/user"
printf '\xff\xff\x01\x02' >"$corpus/record/short"

# Profiles: the first byte picks section and key, the rest is the file.
printf '\x00[GLOWMAR]\nSeOption= 7\nHomeDir=/home\n' >"$corpus/profile/plain"
printf '\x05\xef\xbb\xbf[glowmar]\r\n; note\r\nseoption="2"\r\n[csound]\r\nx=1' >"$corpus/profile/crlf"
printf '\x0a[csound\n=\n[]\n[TextRec]\nHomeDir' >"$corpus/profile/broken"

for target in record_decoder_fuzz:record profile_reader_fuzz:profile; do
  name=${target%%:*}
  "$build/tests/fuzz/$name" -max_total_time="$seconds" -artifact_prefix="$build/findings/$name-" \
    "$corpus/${target##*:}"
done
