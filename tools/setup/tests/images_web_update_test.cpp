// An images-only package unpacked on a web folder, served over HTTP, and fetched into an installed
// saver by its own web update: the wizard's packer, the stub, the setup, the engine and the
// download program, each the built one.
#include "platform/files/profile_file.h"
#include "platform/files/whole_file.h"
#include "platform/runtime/process.h"
#include "saverlib/records_state.h"
#include "tests/support/engine_run.h"
#include "tests/support/picture_fixtures.h"
#include "tools/setup/tests/package_fixture.h"
#include "wizard/core/image_manifest.h"
#include "wizard/core/zip_packaging.h"
#include "wizard/core/zip_packer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

namespace setuptest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::chrono::seconds kLimit(120);

std::string ReadBytes(const std::string& path) { return platform::ReadWholeFile(path).bytes; }

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// python3's own file server on a port the system picks, ended with the object whatever the
// test's outcome.
class WebFolderServer {
public:
    WebFolderServer(const std::string& folder, const std::string& logFile) : logFile_(logFile) {
        server_.setStandardErrorFile(QString::fromStdString(logFile));
        server_.start("python3", {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory",
                                  QString::fromStdString(folder)});
        if (!server_.waitForStarted()) return;
        static const QRegularExpression serving("Serving HTTP on 127\\.0\\.0\\.1 port (\\d+)");
        QString said;
        while (port_.empty() && server_.waitForReadyRead(30000)) {
            said += server_.readAllStandardOutput();
            if (const QRegularExpressionMatch match = serving.match(said); match.hasMatch())
                port_ = match.captured(1).toStdString();
        }
    }
    ~WebFolderServer() {
        server_.kill();
        server_.waitForFinished();
    }
    WebFolderServer(const WebFolderServer&) = delete;
    WebFolderServer& operator=(const WebFolderServer&) = delete;

    bool Serving() const { return !port_.empty(); }
    std::string Address(const std::string& path) const { return "http://127.0.0.1:" + port_ + path; }
    // "GET <path> <status>" for each request answered so far.
    std::vector<std::string> Answered() {
        const QString log = QString::fromStdString(ReadBytes(logFile_));
        static const QRegularExpression request("\"GET (\\S+) HTTP/[0-9.]+\" (\\d+)");
        std::vector<std::string> answered;
        for (auto match = request.globalMatch(log); match.hasNext();) {
            const QRegularExpressionMatch one = match.next();
            answered.push_back(one.captured(1).toStdString() + " " + one.captured(2).toStdString());
        }
        return answered;
    }

private:
    std::string logFile_;  // what the server says of each request
    QProcess server_;
    std::string port_;
};

// The download program reaches 127.0.0.1 directly, whatever proxy the machine has.
class DirectConnections {
public:
    DirectConnections() {
        if (const char* value = std::getenv("no_proxy")) saved_ = value;
        setenv("no_proxy", "*", 1);
    }
    ~DirectConnections() {
        if (saved_) setenv("no_proxy", saved_->c_str(), 1);
        else unsetenv("no_proxy");
    }
    DirectConnections(const DirectConnections&) = delete;
    DirectConnections& operator=(const DirectConnections&) = delete;

private:
    std::optional<std::string> saved_;
};

class ImagesOnlyWebUpdate : public ::testing::Test {
protected:
    ImagesOnlyWebUpdate()
        : images(target.Temp().File("images")), staging(target.Temp().File("output/sstemp7/")),
          output(target.Temp().File("output/")), web(target.Temp().File("site/pics")) {
        fs::create_directories(images);
        fs::create_directories(staging);
        fs::create_directories(web);
        // Mixed-case names, a blank in one, the way a camera or a user names them.
        pictures = {{"Sunset.JPG", Picture("images/Sunset.JPG", testsupport::kRed, "JPG")},
                    {"Night Sky.jpg", Picture("images/Night Sky.jpg", testsupport::kBlue, "JPG")},
                    {"HARBOUR.bmp", Picture("images/HARBOUR.bmp", testsupport::kGreen, "BMP")}};
        std::vector<wizard::ManifestFile> listed;
        for (const auto& [name, bytes] : pictures) listed.push_back({name, static_cast<std::int64_t>(bytes.size())});
        target.Temp().Write("images/imglist.dat", wizard::ManifestText("1/2/2026 10:00:00 AM", listed, wizard::kManifestTempFolder));
        project.SaverName = "Test Saver";
    }

    std::string Picture(const std::string& name, QRgb color, const char* format) {
        testsupport::SavePicture(target.Temp(), name, testsupport::FilledPicture(24, 16, color), format);
        return target.Temp().Read(name);
    }

    // The images-only build: the pictures and the list in the staging folder under their own
    // names, packed into the installer, and for the ZIP kind the installer into the zip file.
    void Build(bool zipKind) {
        for (const auto& entry : fs::directory_iterator(images)) fs::copy_file(entry.path(), staging + entry.path().filename().string());
        const wizard::ZipFolderSettings settings{project, -1, SupportFile("base/"), false, "~/.local/share/savers/Test Saver"};
        const std::string stub = SupportFile("base/xcdsfx32.bin");
        wizard::ZipPacker installer;
        ASSERT_TRUE(wizard::ZipFolder(installer, settings, staging, "*.*", output, "glowmar", stub, wizard::kSelfExtractor));
        if (!zipKind) return;
        wizard::ZipPacker zip;
        ASSERT_TRUE(wizard::ZipFolder(zip, settings, output, "glowmar.exe", output, "glowmar", stub, wizard::kPlainZip));
    }

    // The installer run on the terminal, its folder question answered with the web folder.
    void ExtractOnTheWebFolder(const std::string& installer) {
        QProcess run;
        run.start(QString::fromStdString(installer), {});
        ASSERT_TRUE(run.waitForStarted());
        run.write(("y\n" + web + "\n").c_str());
        run.closeWriteChannel();
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardOutput().toStdString() << run.readAllStandardError().toStdString();
    }

    void InstallWithWebUpdateFrom(const std::string& address) {
        const std::string package = target.MakePackage("package");
        const platform::ProcessResult setup = platform::RunProcess({package + "/setup.exe"}, target.Environment(), kLimit);
        ASSERT_EQ(setup.status, 0) << setup.output;
        const std::string settings = target.Windows() + "/GLOWMAR.INI";
        for (const auto& [key, value] : std::map<std::string, std::string>{
                 {"IntUpdateFlag", " 1"}, {"IntUpdateLoc", address}, {"IntUpdateFreq", " 1"}, {"IntUpdWait", " 2"}})
            ASSERT_TRUE(platform::WriteProfileString("GLOWMAR", key, value, settings));
    }

    // The installed engine's show, which runs the web update before its first picture, until
    // the update has brought every picture; then it is ended the way a user's input ends it.
    void RunTheShowsWebUpdate() {
        const std::string app = target.App() + "/";
        std::optional<platform::ChildProcess> started = platform::StartProcess({target.Windows() + "/glowmar", "/s"});
        ASSERT_TRUE(started);
        testsupport::RunningEngine engine(std::move(*started));
        const auto arrived = [&] {
            for (const auto& [name, bytes] : arrivals)
                if (ReadBytes(app + name) != bytes) return false;
            return !fs::exists(app + "hold.dat");
        };
        EXPECT_TRUE(testsupport::WaitUntil(arrived, 90s)) << testing::PrintToString(FolderNames(app));
        ASSERT_TRUE(engine.Running()) << "the show goes on after the update";
        kill(engine.Pid(), SIGTERM);
        int status = -1;
        ASSERT_TRUE(testsupport::WaitForEnd(engine, 20s, status));
        EXPECT_EQ(status, 0);
    }

    InstallTarget target;
    std::string images, staging, output, web;
    std::map<std::string, std::string> pictures;  // name in the image folder -> bytes
    std::map<std::string, std::string> arrivals;   // name in the installed folder -> bytes
    saver::ProjectRecord project;
};

TEST_F(ImagesOnlyWebUpdate, PicturesUnpackedOnAWebFolderReachTheInstalledSaverUnderTheirListedNames) {
    const DirectConnections direct;
    struct Case {
        const char* kind;
        bool zipKind;
    };
    for (const Case& c : {Case{"EXE", false}, Case{"ZIP", true}}) {
        SCOPED_TRACE(c.kind);
        // Each kind from a fresh start.
        for (const std::string& folder : {output, staging, web, target.Home(), target.Windows()}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        ASSERT_NO_FATAL_FAILURE(Build(c.zipKind));
        std::string installer = output + "glowmar.exe";
        if (c.zipKind) {
            fs::remove(installer);  // the web folder gets only what the zip file holds
            const platform::ProcessResult unzip = platform::RunProcess({"unzip", output + "glowmar.zip", "-d", web}, {}, kLimit);
            ASSERT_EQ(unzip.status, 0) << unzip.output;
            installer = web + "/glowmar.exe";
            EXPECT_EQ(FolderNames(web), std::vector<std::string>{"glowmar.exe"});
        }
        ASSERT_NO_FATAL_FAILURE(ExtractOnTheWebFolder(installer));
        std::vector<std::string> published{"HARBOUR.bmp", "Night Sky.jpg", "Sunset.JPG", "imglist.dat"};
        if (c.zipKind) published.insert(published.end() - 1, "glowmar.exe");
        EXPECT_EQ(FolderNames(web), published) << "the pictures and their list, nothing more";

        WebFolderServer server(target.Temp().File("site"), target.Temp().File(std::string("server-") + c.kind + ".log"));
        ASSERT_TRUE(server.Serving());
        ASSERT_NO_FATAL_FAILURE(InstallWithWebUpdateFrom(server.Address("/pics/")));
        // The list names each picture as it is, and the update replaces the installed one in its place.
        arrivals = {{"Sunset.JPG", pictures["Sunset.JPG"]},
                    {"Night Sky.jpg", pictures["Night Sky.jpg"]},
                    {"HARBOUR.bmp", pictures["HARBOUR.bmp"]}};
        ASSERT_NO_FATAL_FAILURE(RunTheShowsWebUpdate());

        const std::vector<std::string> installed = FolderNames(target.App());
        for (const char* name : {"Sunset.JPG", "Night Sky.jpg", "HARBOUR.bmp", "beach.gif"})
            EXPECT_EQ(std::count(installed.begin(), installed.end(), name), 1) << name << testing::PrintToString(installed);
        for (const char* absent : {"sunset.jpg", "Sunset.jpg", "night sky.jpg", "harbour.bmp", "hold.dat", "hold.err"})
            EXPECT_EQ(std::count(installed.begin(), installed.end(), absent), 0) << absent;
        // Each listed name was asked for as it is, and found at once.
        const std::vector<std::string> answered = server.Answered();
        for (const char* request : {"/pics/imglist.dat 200", "/pics/HARBOUR.bmp 200", "/pics/Night%20Sky.jpg 200",
                                    "/pics/Sunset.JPG 200"})
            EXPECT_EQ(std::count(answered.begin(), answered.end(), request), 1) << request << testing::PrintToString(answered);
        EXPECT_EQ(std::count_if(answered.begin(), answered.end(), [](const std::string& line) { return line.ends_with(" 404"); }), 0);
    }
}

}  // namespace
}  // namespace setuptest
