// An images-only installer extracts into a folder of the receiver's: it writes only the package's
// pictures, asks before it replaces one of the receiver's files, and leaves the folder as it was
// when it fails.
#include "tests/support/disk_drive.h"
#include "tests/support/screenshot.h"
#include "tools/setup/folder_window.h"
#include "tools/sfx/installer_run.h"
#include "tools/sfx/tests/installer_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using sfx_test::Files;

constexpr const char* kSettings =
    "ExtractionFolder=~/Pictures\nText3=This program will copy Screen Saver Image files to your hard drive.\n"
    "Text5=Select the folder where you want to extract the files to.\n"
    "Text10=Folder '%d' does not exist. Do you want to create it?\n";
constexpr const char* kQuestion = "already holds a different file";

class ImagesOnly : public sfx_test::Installer {
protected:
    ImagesOnly() {
        temp.Write("home/.bashrc", "the receiver's shell settings");
        temp.Write("home/bin/cleanup.sh", "#!/bin/sh\ntouch \"$HOME/cleaned\"\n");
        ::chmod(File("bin/cleanup.sh").c_str(), 0755);
        temp.Write("home/Pictures/beach.jpg", "the receiver's beach");
        temp.Write("home/Pictures/Sea.JPG", "an older sea");
        temp.Write("home/Pictures/same.jpg", "the same picture");
    }

    std::string File(const std::string& name) const { return home + "/" + name; }

    // Every file under the home folder with its bytes.
    std::map<std::string, std::string> Home() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(home))
            if (!entry.is_directory())
                files[fs::relative(entry.path(), home).string()] = temp.Read(fs::relative(entry.path(), temp.Path()));
        return files;
    }

    std::size_t Questions() const {
        std::size_t count = 0;
        for (std::size_t at = output.find(kQuestion); at != std::string::npos; at = output.find(kQuestion, at + 1)) ++count;
        return count;
    }

    const Files pictures{{"Beach.JPG", "the package's beach"},
                         {"same.jpg", "the same picture"},
                         {"sea.jpg", "the package's sea"},
                         {"new.gif", "GIF89a"}};
};

TEST_F(ImagesOnly, AnArchiveWithAnythingButBareNamedMediaIsRefusedAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::string settings;
        Files files;
    };
    const std::string intoBin = "ExtractionFolder=~/bin\nProgramToRun=%d/cleanup.sh\nText3=x\n";
    const Case cases[] = {
        {"a hidden file", kSettings, {{"sea.jpg", "sea"}, {".bashrc", "rm -rf ~"}}},
        {"a file in a folder", kSettings, {{".ssh/authorized_keys", "ssh-rsa AAAA"}}},
        {"a picture in a folder", kSettings, {{"sub/sea.jpg", "sea"}}},
        {"a hidden picture", kSettings, {{".sea.jpg", "sea"}}},
        {"a program", kSettings, {{"sea.jpg", "sea"}, {"setup.exe", "#!/bin/sh\n"}}},
        {"a program to run from the receiver's folder", intoBin, {{"sea.jpg", "sea"}}},
    };
    const std::map<std::string, std::string> before = Home();
    for (const Case& c : cases) {
        EXPECT_EQ(Run(Make("hostile.exe", c.settings, c.files), "y\n\ny\n"), sfx::kDamaged) << c.name << output;
        EXPECT_NE(output.find("This installer is damaged"), std::string::npos) << c.name << output;
        EXPECT_EQ(output.find("Select the folder"), std::string::npos) << c.name << ": refused before any question";
        EXPECT_EQ(Home(), before) << c.name;
    }
}

TEST_F(ImagesOnly, AReceiversFileIsReplacedOnlyWhenTheReceiverSaysSo) {
    struct Case {
        const char* name;
        std::string answers;  // after the intro and the folder
        std::size_t questions;
        bool beach;
        bool sea;
    };
    const Case cases[] = {
        {"Enter twice", "\n\n", 2, false, false},
        {"no answer", "", 2, false, false},
        {"yes, then no", "y\nn\n", 2, true, false},
        {"yes to all", "all\n", 1, true, true},
        {"no to all", "none\n", 1, false, false},
    };
    for (const Case& c : cases) {
        temp.Write("home/Pictures/beach.jpg", "the receiver's beach");
        temp.Write("home/Pictures/Sea.JPG", "an older sea");
        fs::remove(File("Pictures/new.gif"));
        EXPECT_EQ(Run(Make("pictures.exe", kSettings, pictures), "y\n\n" + c.answers), 0) << c.name << output;
        EXPECT_EQ(Questions(), c.questions) << c.name << output;
        EXPECT_NE(output.find(kQuestion + std::string(" beach.jpg")), std::string::npos) << output;
        EXPECT_EQ(output.find(kQuestion + std::string(" same.jpg")), std::string::npos) << "same content is left alone";
        EXPECT_EQ(temp.Read("home/Pictures/beach.jpg"), c.beach ? "the package's beach" : "the receiver's beach") << c.name;
        EXPECT_EQ(temp.Read("home/Pictures/Sea.JPG"), c.sea ? "the package's sea" : "an older sea") << c.name;
        EXPECT_EQ(temp.Read("home/Pictures/new.gif"), "GIF89a") << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(File("Pictures")), fs::directory_iterator()), 4) << c.name;
    }
}

TEST_F(ImagesOnly, AnExtractionThatFailsPartWayLeavesEveryFileAsItWas) {
    fs::create_directories(File("Pictures/sea.jpg"));  // a folder where the package puts a picture
    temp.Write("home/Pictures/sea.jpg/inside", "kept");
    const std::map<std::string, std::string> before = Home();
    EXPECT_EQ(Run(Make("pictures.exe", kSettings, pictures), "y\n\nall\n"), sfx::kNotExtracted) << output;
    EXPECT_NE(output.find("The files could not be extracted: there is a folder where sea.jpg goes"), std::string::npos) << output;
    EXPECT_EQ(Home(), before);
}

TEST_F(ImagesOnly, TooLittleRoomIsSaidBeforeAnythingIsWrittenAndTheFolderMadeGoesAgain) {
    environment.insert("FOLDER_QUOTAS", QString::fromStdString("100:" + home));
    std::string settings = kSettings;
    settings.replace(settings.find("~/Pictures"), 10, "~/Saver");
    const std::map<std::string, std::string> before = Home();
    EXPECT_EQ(Run(Make("pictures.exe", settings, pictures), "y\n\ny\n"), sfx::kNotExtracted) << output;
    EXPECT_NE(output.find("there is not enough free space in " + File("Saver") + ": 58 bytes are needed, 0 bytes are free"),
              std::string::npos) << output;
    EXPECT_FALSE(fs::exists(File("Saver")));
    EXPECT_EQ(Home(), before);
}

TEST_F(ImagesOnly, PicturesGetANewFilesModeWhateverModeTheArchiveGivesThem) {
    const mode_t saved = ::umask(022);
    EXPECT_EQ(Run(Make("pictures.exe", kSettings, {{"new.gif", "GIF89a"}, {"run.jpg", "#!/bin/sh\n"}}, 06777), "y\n\n"), 0)
        << output;
    ::umask(saved);
    for (const char* name : {"Pictures/new.gif", "Pictures/run.jpg"})
        EXPECT_EQ(fs::status(File(name)).permissions(), fs::perms(0644)) << name;
}

TEST_F(ImagesOnly, TheReplaceQuestionIsAWindowWhoseEnterKeepsTheReceiversFile) {
    const testsupport::ScopedVariable ownHome("HOME", home);
    std::ostringstream said, failures;
    const std::unique_ptr<setup::UserDialog> windows = setup::WindowDialog(said, failures);
    QString question;
    bool pictured = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* window = qobject_cast<setup::FolderWindow*>(modal)) {
            window->InstallButton()->click();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->text().contains(kQuestion)) {
            if (question.isEmpty()) pictured = test_support::SaveScreenshot(*box, "sfx_replace_question");
            question = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        } else if (box) {
            box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
        }
    });
    answer.start(10);
    EXPECT_EQ(sfx::RunInstaller(Make("pictures.exe", kSettings, pictures), *windows), 0) << failures.str();
    EXPECT_TRUE(pictured);
    EXPECT_EQ(question.toStdString(), "The folder " + File("Pictures") + " " + kQuestion +
                                          " Sea.JPG.\nDo you want to replace it with the one of this package?");
    EXPECT_EQ(temp.Read("home/Pictures/beach.jpg"), "the receiver's beach");
    EXPECT_EQ(temp.Read("home/Pictures/Sea.JPG"), "an older sea");
}

}  // namespace
