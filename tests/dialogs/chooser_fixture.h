#pragma once
// The dialogs' context with an image folder beside the Windows folder, for the file-choosing windows.
#include "platform/forms/form_file_list.h"
#include "tests/dialogs/dialog_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace testsupport {

class ChooserFixture : public DialogFixture {
protected:
    ChooserFixture() {
        saver.settings.ImageDir = temp.File("pics") + "/";
        std::filesystem::create_directories(temp.File("pics"));
    }

    // Selects the row that shows name, as a click on it does.
    static void PickFile(platform::FormFileList& list, const QString& name) {
        const QList<QListWidgetItem*> rows = list.findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        list.SetListIndex(list.row(rows.front()));
    }

    std::string Settings() const { return temp.Read("windows/GLOWMAR.INI"); }
};

}  // namespace testsupport
