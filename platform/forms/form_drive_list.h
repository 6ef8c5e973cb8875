#pragma once
// A form's drive list: the drives of ListDrives(), starting at the current folder's drive.
#include <QComboBox>
#include <string>

namespace platform {

class FormDriveList : public QComboBox {
    Q_OBJECT

public:
    FormDriveList(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips, int heightTwips);

    std::string Drive() const;
    // Selects drive (a drive, not a folder on it: see DriveOfPath), adding it when the list lacks it.
    void SetDrive(const std::string& drive);

signals:
    // Another drive was picked by the user or set from code.
    void Change();
};

}  // namespace platform
