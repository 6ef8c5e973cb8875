#include "tools/sfx/tests/installer_fixture.h"

#include "platform/files/zip_archive.h"
#include "wizard/core/zip_packaging.h"
#include "wizard/core/zip_packer.h"

#include <QProcess>
#include <filesystem>
#include <sys/stat.h>

namespace sfx_test {

namespace fs = std::filesystem;

Installer::Installer()
    : package(temp.File("package")), pictures(temp.File("pictures")), out(temp.File("out/")), home(temp.File("home")) {
    fs::create_directories(package);
    fs::create_directories(pictures);
    fs::create_directories(out);
    fs::create_directories(home);
    temp.Write("package/setup.exe", kRecordingSetup);
    ::chmod((package + "/setup.exe").c_str(), 0755);
    temp.Write("package/sunset.jpg", std::string(5000, 'j'));
    temp.Write("package/setup.lst", "[setup]\r\nTitle=Sea\r\n");
    temp.Write("pictures/sunset.jpg", std::string(5000, 'j'));
    project.SaverName = "Sea";
    environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("HOME", QString::fromStdString(home));
    environment.insert("XDG_CACHE_HOME", QString::fromStdString(home + "/.cache"));
    environment.insert("SETUP_RECORD", QString::fromStdString(temp.File("record")));
}

std::string Installer::Build(std::int16_t imagesOnly) {
    wizard::ZipPacker packer;
    const wizard::ZipFolderSettings settings{project, imagesOnly, temp.File("wizard/"), false, kImagesFolder};
    EXPECT_TRUE(wizard::ZipFolder(packer, settings, (imagesOnly ? pictures : package) + "/", "*.*", out, "glowmar",
                                  SFX_STUB, wizard::kSelfExtractor));
    return out + "glowmar.exe";
}

std::string Installer::Make(const std::string& name, const std::string& settings, const Files& files, mode_t mode) const {
    const std::string installer = temp.File(name);
    fs::remove(installer);
    fs::copy_file(SFX_STUB, installer);
    std::optional<platform::ZipWriter> zip = platform::ZipWriter::Create(installer, true);
    EXPECT_TRUE(zip);
    EXPECT_TRUE(zip->AddBytes(".installer", settings, 0644, 0));
    for (const auto& [entry, bytes] : files) EXPECT_TRUE(zip->AddBytes(entry, bytes, mode, 0)) << entry;
    EXPECT_TRUE(zip->Close());
    ::chmod(installer.c_str(), 0755);
    return installer;
}

void Installer::Start(QProcess& process, const std::string& installer) { Start(process, std::vector{installer}); }

void Installer::Start(QProcess& process, const std::vector<std::string>& command) {
    process.setProcessEnvironment(environment);
    QStringList arguments;
    for (std::size_t i = 1; i < command.size(); ++i) arguments << QString::fromStdString(command[i]);
    process.start(QString::fromStdString(command.front()), arguments);
    EXPECT_TRUE(process.waitForStarted());
}

int Installer::Run(const std::string& installer, const std::string& answers) { return Run(std::vector{installer}, answers); }

int Installer::Run(const std::vector<std::string>& command, const std::string& answers) {
    QProcess process;
    Start(process, command);
    process.write(answers.c_str());
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    output = process.readAllStandardOutput().toStdString() + process.readAllStandardError().toStdString();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool Installer::SetupRan() const { return fs::exists(temp.File("record")); }

bool Installer::CacheIsEmpty() const { return !fs::exists(home + "/.cache") || fs::is_empty(home + "/.cache"); }

}  // namespace sfx_test
