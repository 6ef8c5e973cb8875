/*
 * Checks that ZipWriter writes archives that the unzip tool and Python's zipfile module accept,
 * Unix modes included, and that ZipReader reads, verifies and extracts them, also when the archive
 * follows a program's bytes in one file. Most tests write an archive, sometimes change its bytes,
 * then open it with ZipReader and check Problem, Verify, ReadEntry and ExtractTo. In these tests a
 * flaw found at Open does not stop Open from returning a reader: the flaw shows in Problem, and
 * extraction then refuses the whole archive and writes nothing. External tools run through
 * RunProcess under one shared time limit.
 */
#include "platform/files/zip_archive.h"
#include "platform/runtime/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::ZipReader;
using platform::ZipWriter;

// One time limit for every external tool this file runs, unzip and python3 alike.
constexpr std::chrono::seconds kToolLimit(60);

// Runs the script with python3 -c, so the extra arguments reach the script as sys.argv[1] onward;
// the caller reads status and output from the result.
platform::ProcessResult Python(const std::string& script, const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> argv{"python3", "-c", script};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return platform::RunProcess(argv, {}, kToolLimit);
}

// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
// bits, so a plain 0755 file compares equal to 0755u.
mode_t Mode(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// Lists every file and folder below folder as a path relative to it, so a nested file brings its
// folder too: "texts" and "texts/read me.txt".
std::set<std::string> Tree(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

const std::string kProgram = "#!/bin/sh\necho hello\n";
// 5000 letters, then CR LF, a NUL and "tail" give 5000 + 7 = 5007 bytes, the size Python reports
// below; the explicit length 7 keeps the NUL and the bytes after it in the string.
const std::string kText = std::string(5000, 'a') + std::string("\r\n\0tail", 7);

// A small archive of every kind of entry the writer makes.
void WriteSample(const testsupport::TempFolder& temp, const std::string& archive) {
    temp.Write("src/run", kProgram);
    // Mode 0755 on disk gives AddFile run bits to carry into the entry, which the tests below
    // expect back as 0755.
    fs::permissions(temp.File("src/run"), fs::perms(0755));
    std::optional<ZipWriter> zip = ZipWriter::Create(archive);
    ASSERT_TRUE(zip);
    EXPECT_TRUE(zip->AddFile("run", temp.File("src/run")));
    EXPECT_TRUE(zip->AddBytes("texts/read me.txt", kText, 0644, 1000000000));
    // The last argument is the compression level, as the size test's loop over 0 and 9 shows; 0
    // here gives an entry stored without compression.
    EXPECT_TRUE(zip->AddBytes("stored.bin", "stored bytes", 0600, 1000000000, 0));
    // An empty entry and a non-ASCII name are edge cases that the other tools must accept as well.
    EXPECT_TRUE(zip->AddBytes("empty", "", 0644, 1000000000));
    EXPECT_TRUE(zip->AddBytes("Sönnenblume.jpg", "jpeg", 0644, 1000000000));
    EXPECT_TRUE(zip->Close()) << zip->Error();
}

TEST(ZipArchive, OtherToolsAcceptWhatTheWriterMakesWithItsModes) {
    testsupport::TempFolder temp;
    WriteSample(temp, temp.File("sample.zip"));
    // unzip -t checks every entry's CRC without writing files; exit status 0 means it found no
    // error.
    const platform::ProcessResult unzip = platform::RunProcess({"unzip", "-t", temp.File("sample.zip")}, {}, kToolLimit);
    EXPECT_EQ(unzip.status, 0) << unzip.output;
    const platform::ProcessResult python = Python(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "for i in z.infolist(): print(i.filename, i.create_system, oct(i.external_attr >> 16), i.file_size)\n",
        {temp.File("sample.zip")});
    EXPECT_EQ(python.status, 0) << python.output;
    // create_system 3 marks Unix, and the upper 16 bits of external_attr hold the st_mode, so
    // 0o100755 is a regular file with mode 0755. Sizes follow the data: 21 for kProgram (10 + 11
    // bytes), 5007 for kText, 12 for "stored bytes". The order is the order of the Add calls.
    EXPECT_EQ(python.output,
              "run 3 0o100755 21\n"
              "texts/read me.txt 3 0o100644 5007\n"
              "stored.bin 3 0o100600 12\n"
              "empty 3 0o100644 0\n"
              "Sönnenblume.jpg 3 0o100644 4\n");
}

TEST(ZipArchive, ExtractsBytesAndRunBitsAndOnlyTheNamedFiles) {
    testsupport::TempFolder temp;
    WriteSample(temp, temp.File("sample.zip"));
    std::string error;
    std::optional<ZipReader> zip = ZipReader::Open(temp.File("sample.zip"), error);
    ASSERT_TRUE(zip) << error;
    ASSERT_EQ(zip->Entries().size(), 5u);
    EXPECT_EQ(zip->Problem(), "");
    // Verify checks every entry, as the damaged-entry test shows when it fails on a CRC.
    EXPECT_TRUE(zip->Verify(error)) << error;
    // Find gives the entry's record; the run bits of the 0755 source file survived writing.
    EXPECT_EQ(zip->Find("run")->mode, 0755u);
    EXPECT_EQ(zip->ReadEntry("texts/read me.txt", error), kText);

    fs::create_directory(temp.File("all"));
    platform::ZipExtraction programs;
    programs.keepRunBits = true;
    // A fixed umask makes the expected modes independent of the test runner's own; it is restored
    // right after the call.
    const mode_t saved = umask(022);
    ASSERT_TRUE(zip->ExtractTo(temp.File("all"), {}, error, programs)) << error;
    umask(saved);
    EXPECT_EQ(Tree(temp.File("all")),
              (std::set<std::string>{"run", "texts", "texts/read me.txt", "stored.bin", "empty", "Sönnenblume.jpg"}));
    EXPECT_EQ(temp.Read("all/run"), kProgram);
    EXPECT_EQ(temp.Read("all/texts/read me.txt"), kText);
    EXPECT_EQ(Mode(temp.File("all/run")), 0755u) << "a program stays executable";
    // stored.bin was archived as 0600 yet lands as 0644: extracted files take a new file's mode,
    // 0666 less the umask 022, and only run bits come from the archive.
    EXPECT_EQ(Mode(temp.File("all/stored.bin")), 0644u);
    // Running the extracted file shows that its run bits work, not just that they are set.
    EXPECT_EQ(platform::RunProcess({temp.File("all/run")}, {}, kToolLimit).output, "hello\n");

    fs::create_directory(temp.File("one"));
    // The second argument names the entries to extract; with "stored.bin" alone, no other file or
    // folder is made.
    ASSERT_TRUE(zip->ExtractTo(temp.File("one"), {"stored.bin"}, error)) << error;
    EXPECT_EQ(Tree(temp.File("one")), std::set<std::string>{"stored.bin"});
    // A name the archive lacks fails the whole call, with the message below.
    EXPECT_FALSE(zip->ExtractTo(temp.File("one"), {"missing"}, error));
    EXPECT_EQ(error, "the archive holds no file \"missing\"");
}

TEST(ZipArchive, AnArchiveWithoutEntriesOpensEmpty) {
    testsupport::TempFolder temp;
    std::optional<ZipWriter> writer = ZipWriter::Create(temp.File("empty.zip"));
    ASSERT_TRUE(writer && writer->Close());
    std::string error;
    std::optional<ZipReader> zip = ZipReader::Open(temp.File("empty.zip"), error);
    ASSERT_TRUE(zip) << error;
    EXPECT_TRUE(zip->Entries().empty());
    EXPECT_EQ(zip->Problem(), "");
    EXPECT_TRUE(zip->Verify(error)) << error;
    fs::create_directory(temp.File("into"));
    EXPECT_TRUE(zip->ExtractTo(temp.File("into"), {}, error)) << error;
    // The end-record signature and 17 zero bytes make 21 bytes, one fewer than the 22 bytes of a
    // zip end-of-central-directory record, so Open finds no archive.
    temp.Write("short.zip", std::string("PK\x05\x06", 4) + std::string(17, '\0'));
    EXPECT_FALSE(ZipReader::Open(temp.File("short.zip"), error));
}

TEST(ZipArchive, AnArchiveAfterAProgramIsReadWithCorrectOffsets) {
    testsupport::TempFolder temp;
    const std::string stub = "#!/bin/sh\nexit 0\n" + std::string(3000, '#');
    temp.Write("installer", stub);
    // The second argument true adds the archive after the file's existing bytes instead of
    // replacing them, as the next check of the stub prefix shows.
    std::optional<ZipWriter> zip = ZipWriter::Create(temp.File("installer"), true);
    ASSERT_TRUE(zip);
    ASSERT_TRUE(zip->AddBytes("setup.exe", kProgram, 0755, 1000000000));
    ASSERT_TRUE(zip->Close());
    EXPECT_EQ(temp.Read("installer").substr(0, stub.size()), stub);
    const platform::ProcessResult unzip = platform::RunProcess({"unzip", "-t", temp.File("installer")}, {}, kToolLimit);
    EXPECT_EQ(unzip.status, 0) << unzip.output;
    // unzip warns of "extra bytes" when the directory's offsets do not count the bytes before the
    // archive; no warning means the writer counted the stub's bytes in its offsets.
    EXPECT_EQ(unzip.output.find("extra bytes"), std::string::npos) << unzip.output;
    std::string error;
    std::optional<ZipReader> reader = ZipReader::Open(temp.File("installer"), error);
    ASSERT_TRUE(reader) << error;
    // The reader also finds the entry's data past the stub.
    EXPECT_EQ(reader->ReadEntry("setup.exe", error), kProgram);
}

TEST(ZipArchive, TheWriterRefusesNamesTheReaderWouldRefuse) {
    testsupport::TempFolder temp;
    std::optional<ZipWriter> zip = ZipWriter::Create(temp.File("names.zip"));
    ASSERT_TRUE(zip);
    // AddBytes refuses the name at once and leaves its reason in Error; the later Close then fails
    // as well, so one refused entry spoils the whole archive.
    EXPECT_FALSE(zip->AddBytes("../up", "x", 0644, 0));
    EXPECT_EQ(zip->Error(), "../up has a \".\" or \"..\" part in its name");
    EXPECT_FALSE(zip->Close());
}

// Entries that other tools can write, each of which must keep the whole archive from being
// extracted; the good entry beside it must not arrive either.
TEST(ZipArchive, HostileArchivesAreRefusedAndNothingIsWritten) {
    testsupport::TempFolder temp;
    const std::string outside = temp.File("escaped");
    // Each case pairs Python code that makes an entry named info with the end of the Problem text
    // expected for it. Here '..\\\\escaped' becomes one backslash in the entry's name, 0o120777
    // and 0o020644 are the st_mode of a symbolic link and of a character device, and the last case
    // repeats the name "good" that is already written.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"info = zipfile.ZipInfo('../escaped')", "has a \".\" or \"..\" part in its name"},
        {"info = zipfile.ZipInfo('a/../../escaped')", "has a \".\" or \"..\" part in its name"},
        {"info = zipfile.ZipInfo('" + outside + "')", "has an absolute name"},
        {"info = zipfile.ZipInfo('..\\\\escaped')", "has a backslash in its name"},
        {"info = zipfile.ZipInfo('link'); info.create_system = 3; info.external_attr = 0o120777 << 16",
         "is a link"},
        {"info = zipfile.ZipInfo('tty'); info.create_system = 3; info.external_attr = 0o020644 << 16",
         "is not a regular file"},
        {"info = zipfile.ZipInfo('Con.txt')", "has a device name"},
        {"info = zipfile.ZipInfo('x' * 256)", "has a name longer than 255 bytes"},
        {"info = zipfile.ZipInfo('good')", "appears twice"},
    };
    // One interpreter writes every archive: starting one per case made this the suite's slowest.
    std::string script = "import sys, zipfile, warnings\nwarnings.simplefilter('ignore')\n";
    // Builds one script that writes hostile0.zip to hostile8.zip, each with the entry "good" first
    // and then the case's entry, whose bytes are the text of outside; sys.argv[1] is the shared
    // path prefix.
    for (std::size_t i = 0; i < cases.size(); ++i)
        script += "with zipfile.ZipFile(sys.argv[1] + '" + std::to_string(i) + ".zip', 'w') as z:\n"
                  "    z.writestr('good', 'fine')\n    " + cases[i].first + "\n    z.writestr(info, '" + outside + "')\n";
    const platform::ProcessResult made = Python(script, {temp.File("hostile")});
    ASSERT_EQ(made.status, 0) << made.output;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [entry, reason] = cases[i];
        const std::string archive = temp.File("hostile" + std::to_string(i) + ".zip");
        // A fresh, empty target for each case, so the emptiness check below sees only this case's
        // work.
        fs::remove_all(temp.File("target"));
        fs::create_directory(temp.File("target"));

        std::string error;
        std::optional<ZipReader> zip = ZipReader::Open(archive, error);
        ASSERT_TRUE(zip) << error;
        // Problem names the entry before its reason, so only the end of the text is compared.
        EXPECT_TRUE(zip->Problem().ends_with(reason)) << entry << ": " << zip->Problem();
        EXPECT_FALSE(zip->ExtractTo(temp.File("target"), {}, error)) << entry;
        // Asking for the good entry alone fails too: one bad entry blocks the whole archive.
        EXPECT_FALSE(zip->ExtractTo(temp.File("target"), {"good"}, error)) << entry;
        EXPECT_FALSE(zip->Verify(error)) << entry;
        EXPECT_TRUE(fs::is_empty(temp.File("target"))) << entry;
        EXPECT_FALSE(fs::exists(outside)) << entry;
        EXPECT_FALSE(fs::exists(temp.File("escaped"))) << entry;
    }
}

// Sets the uncompressed size that the first entry of the central directory declares.
void PatchCentralSize(std::string& bytes, std::uint32_t size) {
    const std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    // Offset 24 in a central directory header is the 4-byte uncompressed size, written least
    // significant byte first; 2000000000 is 0x77359400, so the bytes become 00 94 35 77.
    for (int i = 0; i < 4; ++i) bytes[central + 24 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
}

TEST(ZipArchive, DeclaredSizesBeyondWhatTheBytesCanHoldAreRefused) {
    testsupport::TempFolder temp;
    // Level 0 stores the 100000 zeros as they are and level 9 compresses them; in both cases the
    // patched central size is caught at Open and shown by Problem.
    for (int level : {0, 9}) {
        std::optional<ZipWriter> writer = ZipWriter::Create(temp.File("bomb.zip"));
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->AddBytes("zeros", std::string(100000, '\0'), 0644, 0, level));
        ASSERT_TRUE(writer->Close());
        std::string bytes = temp.Read("bomb.zip");
        PatchCentralSize(bytes, 2000000000u);
        temp.Write("bomb.zip", bytes);
        std::string error;
        std::optional<ZipReader> zip = ZipReader::Open(temp.File("bomb.zip"), error);
        ASSERT_TRUE(zip) << error;
        EXPECT_EQ(zip->Problem(), "the entry \"zeros\" declares a size its stored bytes cannot hold") << level;
    }
}

TEST(ZipArchive, ADamagedEntryIsFoundAndNothingOfTheArchiveStays) {
    testsupport::TempFolder temp;
    std::optional<ZipWriter> writer = ZipWriter::Create(temp.File("damaged.zip"));
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->AddBytes("first", "first file", 0644, 0, 0));
    ASSERT_TRUE(writer->AddBytes("sub/second", "second file", 0644, 0, 0));
    ASSERT_TRUE(writer->Close());
    std::string bytes = temp.Read("damaged.zip");
    // Level 0 leaves "second file" readable in the raw bytes, so changing its first letter breaks
    // only the entry's CRC while every header stays intact.
    bytes[bytes.find("second file")] = 'S';
    temp.Write("damaged.zip", bytes);

    std::string error;
    std::optional<ZipReader> zip = ZipReader::Open(temp.File("damaged.zip"), error);
    ASSERT_TRUE(zip) << error;
    EXPECT_FALSE(zip->Verify(error));
    EXPECT_EQ(error, "the entry \"sub/second\" is damaged (CRC mismatch)");
    fs::create_directory(temp.File("target"));
    EXPECT_FALSE(zip->ExtractTo(temp.File("target"), {}, error));
    // "first" could be extracted before the second entry failed; neither it nor the folder sub may
    // remain.
    EXPECT_TRUE(fs::is_empty(temp.File("target"))) << "first file and the folder made for the second are gone";

    // Cutting the bytes in half removes the central directory and the end record, so Open refuses
    // the file outright rather than reporting a Problem.
    temp.Write("truncated.zip", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(ZipReader::Open(temp.File("truncated.zip"), error));
    EXPECT_EQ(error, temp.File("truncated.zip") + " is not a zip archive");
}

TEST(ZipArchive, ALinkInTheTargetFolderIsNotFollowed) {
    testsupport::TempFolder temp;
    fs::create_directories(temp.File("target"));
    fs::create_directories(temp.File("elsewhere"));
    // target/sub is a link to elsewhere; the entry sub/x must not be written through it.
    fs::create_directory_symlink(temp.File("elsewhere"), temp.File("target/sub"));
    std::optional<ZipWriter> writer = ZipWriter::Create(temp.File("sub.zip"));
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->AddBytes("sub/x", "x", 0644, 0));
    ASSERT_TRUE(writer->Close());
    std::string error;
    std::optional<ZipReader> zip = ZipReader::Open(temp.File("sub.zip"), error);
    ASSERT_TRUE(zip);
    EXPECT_FALSE(zip->ExtractTo(temp.File("target"), {}, error));
    // The link counts as a failure to make the folder sub, and nothing reaches elsewhere.
    EXPECT_EQ(error, "cannot make the folder sub");
    EXPECT_TRUE(fs::is_empty(temp.File("elsewhere")));
}

}  // namespace
