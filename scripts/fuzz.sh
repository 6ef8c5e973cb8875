#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers into build-fuzz/ and runs them side by side,
# each for 25 s (about 11 s of a core each on 8 cores) from its corpus in tests/fuzz/corpus/, which
# the run extends. Fails on a finding; its input and the target's log are left in build-fuzz/findings/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
seconds=${FUZZ_SECONDS:-25}
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link"
targets=(record_decoder_fuzz profile_reader_fuzz profile_round_trip_fuzz manifest_parse_fuzz registry_store_fuzz
         media_command_fuzz number_text_fuzz password_file_fuzz sound_text_sections_fuzz sfx_archive_fuzz
         setup_list_fuzz install_list_fuzz
         package_list_fuzz
         installer_settings_fuzz volume_join_fuzz zip_extract_fuzz jpeg_layout_fuzz media_type_fuzz mount_table_fuzz)

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DGLOWMAR_FUZZ=ON -DBUILD_TESTING=OFF -DGLOWMAR_BENCH=OFF ${GLOWMAR_CMAKE_ARGS:-}
cmake --build "$build" --target "${targets[@]}"

# Each target starts from its corpus in the repository (tests/fuzz/corpus/<target>/: the seeds and
# what earlier runs found), adds what this run finds in a folder of the build's own, and merges
# back into the repository's only the inputs that reach code the corpus did not reach before.
corpus="$top/tests/fuzz/corpus"
found="$build/found"
rm -rf "$found" "$build/windows"
mkdir -p "$build/findings" "$build/windows"
for target in "${targets[@]}"; do mkdir -p "$corpus/$target" "$found/$target"; done
# The targets that read files read them in a Windows folder of their own, never the user's.
export WINDIR="$build/windows"

# Each target is one process on one core: they run side by side, each for its full time.
declare -A runs
for target in "${targets[@]}"; do
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -artifact_prefix="$build/findings/$target-" \
    "$found/$target" "$corpus/$target" >"$build/findings/$target.log" 2>&1 &
  runs[$target]=$!
done
failed=0
for target in "${targets[@]}"; do
  if wait "${runs[$target]}"; then
    tail -n 1 "$build/findings/$target.log"
    "$build/tests/fuzz/$target" -merge=1 "$corpus/$target" "$found/$target" >>"$build/findings/$target.log" 2>&1 &
    runs[$target]=$!
  else
    echo "fuzz: $target found a fault:" >&2
    cat "$build/findings/$target.log" >&2
    failed=1
  fi
done
for target in "${targets[@]}"; do wait "${runs[$target]}" || true; done
exit "$failed"
