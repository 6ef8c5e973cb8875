/*
 * Fills a combo box with the entries of ListDrives, each keeping its drive as bytes in item data,
 * and selects the current folder's drive. Drive reads the current item's data. SetDrive looks a
 * drive up by that data, after dropping a trailing separator, and appends it when it is absent.
 * Change is the toolkit's index-change signal.
 */
#include "platform/forms/form_drive_list.h"

#include "platform/files/drives.h"
#include "platform/files/file_names.h"
#include "platform/files/folder_listing.h"
#include "platform/forms/form_geometry.h"

#include <QByteArray>

namespace platform {

FormDriveList::FormDriveList(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips, int heightTwips)
    : QComboBox(parent) {
    setObjectName(name);
    PlaceInTwips(this, leftTwips, topTwips, widthTwips, heightTwips);
    const std::vector<std::string> drives = ListDrives();
    for (const std::string& drive : drives) addItem(QString::fromStdString(drive), QByteArray::fromStdString(drive));
    // When DriveOfPath names no listed drive, findData gives -1, nothing is selected and Drive
    // returns "".
    setCurrentIndex(findData(QByteArray::fromStdString(DriveOfPath(CurrentFolder(), drives))));
    // Connected once filled, so the first drive is no change.
    connect(this, &QComboBox::currentIndexChanged, this, &FormDriveList::Change);
}

std::string FormDriveList::Drive() const { return currentData().toByteArray().toStdString(); }

void FormDriveList::SetDrive(const std::string& drive) {
    // An empty drive is ignored.
    if (drive.empty()) return;
    const QByteArray root = QByteArray::fromStdString(WithoutTrailingSeparator(drive));
    int row = findData(root);
    if (row < 0) {
        // An unknown drive is appended, shown as its bytes read as UTF-8.
        addItem(QString::fromUtf8(root), root);
        row = count() - 1;
    }
    // Change fires only when the row differs from the current one.
    setCurrentIndex(row);
}

}  // namespace platform
