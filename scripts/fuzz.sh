#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers into build-fuzz/ and runs them side by side,
# each for 25 s (about 20 s of a core each on 8 cores) from a small seed corpus made here. Fails on
# a finding; its input and the target's log are left in build-fuzz/findings/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
seconds=${FUZZ_SECONDS:-25}
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link"
targets=(record_decoder_fuzz profile_reader_fuzz profile_round_trip_fuzz manifest_parse_fuzz registry_store_fuzz
         media_command_fuzz number_text_fuzz password_file_fuzz sound_text_sections_fuzz sfx_archive_fuzz
         setup_list_fuzz install_list_fuzz
         package_list_fuzz
         installer_settings_fuzz volume_join_fuzz zip_extract_fuzz)

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DGLOWMAR_FUZZ=ON -DBUILD_TESTING=OFF -DGLOWMAR_BENCH=OFF ${GLOWMAR_CMAKE_ARGS:-}
cmake --build "$build" --target "${targets[@]}"

corpus="$build/corpus"
rm -rf "$corpus" "$build/windows"
mkdir -p "$build/findings" "$build/windows"
for target in "${targets[@]}"; do mkdir -p "$corpus/$target"; done
# The targets that read files read them in a Windows folder of their own, never the user's.
export WINDIR="$build/windows"

# Records: empty user and project records, a user record with texts, one with a count past the end.
head -c 10 /dev/zero >"$corpus/record_decoder_fuzz/empty-user"
head -c 150 /dev/zero >"$corpus/record_decoder_fuzz/empty-project"
printf '\x02\x00r1\x00\x00\x00\x00\x03\x00abc\x01\x00' >"$corpus/record_decoder_fuzz/user"
printf '\xff\xff\x01\x02' >"$corpus/record_decoder_fuzz/short"

# Profiles: the first byte picks section and key, the rest is the file.
printf '\x00[GLOWMAR]\nSeOption= 7\nHomeDir=/home\n' >"$corpus/profile_reader_fuzz/plain"
printf '\x05\xef\xbb\xbf[glowmar]\r\n; note\r\nseoption="2"\r\n[csound]\r\nx=1' >"$corpus/profile_reader_fuzz/crlf"
printf '\x0a[csound\n=\n[]\n[TextRec]\nHomeDir' >"$corpus/profile_reader_fuzz/broken"
# Round trips: section, key and value bytes, then the file.
printf '\x00\x00\x02[GLOWMAR]\nSeOption= 7\nHomeDir=/home\r' >"$corpus/profile_round_trip_fuzz/plain"
printf '\x06\x07\x01[a]\r\nk=1\r\n[A]\r\nk=2\r\n[b]\nx=1' >"$corpus/profile_round_trip_fuzz/twice"

printf '"imglist.dat,03-14-2024 10:20:30"\r\n"A1.jpg,c:\\windows\\temp\\glowmar,A1.jpg,1234,BINARY"\r\n' \
  >"$corpus/manifest_parse_fuzz/list"
printf '"My,pic.gif,t,My,pic.gif,7,BINARY"\n",,,,,,b.jpg,1,BINARY"' >"$corpus/manifest_parse_fuzz/commas"

printf '[Control Panel\\Desktop]\nScreenSaveUsePassword=0\nTileWallpaper=1\n\nWallpaper=/w.bmp\n' \
  >"$corpus/registry_store_fuzz/store"
printf '[Control Panel\\Desktop]\r\nTileWallpaper=1\r\n=x\n' >"$corpus/registry_store_fuzz/damaged"

printf 'open "/pics/a clip.avi" type mpegvideo alias video' >"$corpus/media_command_fuzz/open"
printf 'put video destination at 1 2 300 -4' >"$corpus/media_command_fuzz/put"
printf 'play video reverse fullscreen' >"$corpus/media_command_fuzz/play"
printf 'window video handle 4294967296' >"$corpus/media_command_fuzz/window"

printf ' 12.5 ' >"$corpus/number_text_fuzz/fraction"
printf -- '-32768' >"$corpus/number_text_fuzz/low"
printf '2147483647.5e0' >"$corpus/number_text_fuzz/high"

printf '$y$j9T$saltsaltsalt$%043d\n' 0 >"$corpus/password_file_fuzz/hash"
printf 'Open Sesame\n' >"$corpus/password_file_fuzz/plain"

# Sound and text sections: the first byte picks the image, the rest is the settings file.
printf '\x00[csound]\nSoundFileCount=2\nA1.jpg=a.wav\nA1.jpgFlag=1\nAllImages=\n[TextRec]\nA1.jpg=Top,Bottom\n' \
  >"$corpus/sound_text_sections_fuzz/sections"

# The self-extractor: an installer archive with its settings and a picture, and one cut short.
python3 - "$corpus/sfx_archive_fuzz" <<'PY'
import sys, zipfile
folder = sys.argv[1]
with zipfile.ZipFile(folder + "/installer", "w") as z:
    z.writestr(".installer", "ExtractionFolder=%t/%r\nProgramToRun=%d/setup.exe\nText3=This program will install \\rSea\n")
    z.writestr("sub/sunset.jpg", b"\xff\xd8" + bytes(range(256)) * 4)
    z.writestr(zipfile.ZipInfo("setup.exe"), "#!/bin/sh\n", compress_type=zipfile.ZIP_DEFLATED)
data = open(folder + "/installer", "rb").read()
open(folder + "/cut", "wb").write(data[:len(data) // 2])
PY

# The setup list of a package, and the install list that its setup leaves for the uninstaller.
printf '[setup]\nTitle=Sea\nAppToUninstall=Sea\nEngine=$(WinPath)glowmar\nMenuIcon=$(WinPath)ssicon.xpm\nDesktopIcon=1\n[IconGroups]\nGroup0=Sea\n[Sea]\nICon1="$(WinPath)glowmar /s"\nTitle1=Sea\nStartIn1=$(WinPath)\nICon2="https://example.org"\nTitle2=Site\n[Setup1 Files]\nFile1=@glowmar,$(WinPath),,,01/01/26 12:00:00 AM,0,1.0.0.0\nFile2="  a, b.jpg,$(AppPath),,,01/01/01 00:00:00 PM,100000,"\n' \
  >"$corpus/setup_list_fuzz/list"
printf '[Installation]\nSaver="Sea"\nOrder="3"\nAppFolder="/tmp/sea"\nScreenSaver="/w/glowmar"\n[Files]\nFile1="/tmp/sea/a.jpg"\nContent1="4 %064d"\nBackup1="/w/uninstall/Sea.bak/1-a.jpg"\nFile2="/w/GLOWMAR.INI"\nKept2="/w/uninstall/Sea.bak/2-GLOWMAR.INI"\n[Folders]\nFolder1="/tmp/sea"\n' 0 \
  >"$corpus/install_list_fuzz/list"
# A package folder's list: the files an earlier build put there, and lines a hand or a fault added.
printf 'setup.exe\nSunset.JPG\nnight sky.jpg\n' >"$corpus/package_list_fuzz/list"
printf '../secret\r\n/etc/passwd\n.\n..\n.pelmora-package\n\nsub/a.jpg\nok.bmp' >"$corpus/package_list_fuzz/hostile"
# Installer settings: texts with escapes, and a line without "=".
printf 'ExtractionFolder=%%t/%%r\nProgramToRun=%%d/setup.exe\nText3=This program will install \\rSea & Sky\n' \
  >"$corpus/installer_settings_fuzz/settings"
printf 'Text5=a\\\\b\\n\nbroken\n' >"$corpus/installer_settings_fuzz/broken"

# Disk volumes: a set of two (one byte of count, two of the first volume's length, the volumes);
# an archive to extract over a folder's files (one byte of choices, the archive), some of its
# entries with run and set-id bits.
python3 - "$corpus" <<'PY'
import struct, sys, zipfile, zlib
corpus = sys.argv[1]
data = b"PK\x03\x04 the joined installer's bytes " * 4
cut = len(data) // 2
def volume(number, offset, size):
    head = b"GLVOLUM1" + struct.pack("<QIQQQII", 7, number, offset, size, len(data),
                                     zlib.crc32(data[offset:offset + size]), 0)
    return data[offset:offset + size] + head + struct.pack("<I", zlib.crc32(head))
first, second = volume(1, 0, cut), volume(2, cut, len(data) - cut)
open(corpus + "/volume_join_fuzz/two", "wb").write(b"\x01" + struct.pack(">H", len(first)) + first + second)
archive = corpus + "/zip_extract_fuzz/archive"
with zipfile.ZipFile(archive, "w") as z:
    for name, text, mode in [("a.jpg", "the receiver's a", 0o644), ("b.jpg", "a package's b", 0o644),
                             ("sub/c.jpg", "c", 0o755), ("new.gif", "GIF89a", 0o6777)]:
        entry = zipfile.ZipInfo(name)
        entry.create_system, entry.external_attr = 3, (0o100000 | mode) << 16
        z.writestr(entry, text)
for choice in (0x00, 0x07, 0x2b):
    open(archive + "-%02x" % choice, "wb").write(bytes([choice]) + open(archive, "rb").read())
PY

# Each target is one process on one core: they run side by side, each for its full time.
declare -A runs
for target in "${targets[@]}"; do
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -artifact_prefix="$build/findings/$target-" "$corpus/$target" \
    >"$build/findings/$target.log" 2>&1 &
  runs[$target]=$!
done
failed=0
for target in "${targets[@]}"; do
  if wait "${runs[$target]}"; then
    tail -n 1 "$build/findings/$target.log"
  else
    echo "fuzz: $target found a fault:" >&2
    cat "$build/findings/$target.log" >&2
    failed=1
  fi
done
exit "$failed"
