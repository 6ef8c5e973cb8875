#pragma once
// The image-folder page opened on a folder "pics" beside the Windows folder.
#include "platform/forms/form_button.h"
#include "platform/forms/form_file_list.h"
#include "tests/support/picture_fixtures.h"
#include "tests/wizard_pages/settings_pages_fixture.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/sel_dir_page.h"

#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// An image folder "pics" beside the Windows folder with two pictures, a clip and a projector.
class SelDirPage : public SettingsPagesFixture {
protected:
    SelDirPage() {
        std::filesystem::create_directories(temp.File("pics/sub"));
        SavePicture(temp, "pics/Beach.bmp", HalvesPicture(370, 100), "BMP");
        SavePicture(temp, "pics/cliff.bmp", HalvesPicture(20, 20), "BMP");
        temp.Write("pics/INTRO.MPG", std::string(300, 'm'));
        temp.Write("pics/show.exe", "#!/bin/sh\nexit 0\n");
        std::filesystem::permissions(temp.File("pics/show.exe"), std::filesystem::perms::owner_all);
        temp.Write("pics/notes.txt", "n");
        state.settings.ImageDir = Pictures();
    }
    std::string Pictures() const { return temp.File("pics") + "/"; }

    wizard::SelDir& Open() {
        wizard::ShowImageFolderPage(context);
        wizard::SelDir* page = Visible<wizard::SelDir>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    static void Pick(wizard::SelDir& page, const QString& name) {
        const QList<QListWidgetItem*> rows = page.File1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        page.File1->SetListIndex(page.File1->row(rows.front()));
    }
    static void ClickNext(wizard::SelDir& page) { QTest::mouseClick(page.Command1, Qt::LeftButton); }
    // Every file the page may write, as it stands.
    std::vector<std::string> Files() const {
        return {WizardSettingsText(), SaverSettingsText(), temp.Read("base/home1/imglist.dat")};
    }
    std::string ImageList() const { return temp.Read("base/home1/imglist.dat"); }
};

}  // namespace testsupport
