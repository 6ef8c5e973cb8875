/*
 * Fills a list widget with the chain of folders down to the current one, then the current folder's
 * subfolders. Each entry keeps its full path and depth in item data. SetPath rebuilds the whole
 * list from ListFolderPath and ListSubfolders and selects the current folder's row. It raises
 * Change only when the path differs. A double-click or Enter goes to Enter, which reads the stored
 * path and calls SetPath; a single click only raises Click. The delegate reads the depth to indent
 * each row.
 */
#include "platform/forms/form_dir_list.h"

#include "platform/files/drives.h"
#include "platform/files/file_names.h"
#include "platform/files/folder_listing.h"
#include "platform/forms/form_geometry.h"

#include <QByteArray>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <filesystem>

namespace platform {

namespace {

// The full folder path, kept as bytes so it comes back exactly as stored.
constexpr int kFolderRole = Qt::UserRole;
// "/" has depth 0 and each ancestor one more, and subfolders sit one below the current folder. For
// "/home/u": "/" 0, "home" 1, "u" 2, subfolders 3.
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndentPixels = 8;

// Shifts each entry right by its depth, so the ancestors read as a path.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The row grows by its indent so the shifted text is not cut off.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(index), 0);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Shifting the rect moves the icon and the text together.
        option->rect.setLeft(option->rect.left() + Indent(index));
    }

private:
    static int Indent(const QModelIndex& index) { return index.data(kDepthRole).toInt() * kIndentPixels; }
};

}  // namespace

FormDirList::FormDirList(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips, int heightTwips)
    : QListWidget(parent) {
    setObjectName(name);
    PlaceInTwips(this, leftTwips, topTwips, widthTwips, heightTwips);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentDelegate(this));
    connect(this, &QListWidget::itemDoubleClicked, this, &FormDirList::Enter);
    connect(this, &QListWidget::itemClicked, this, &FormDirList::Click);
    // Falls back to "/" when the current folder cannot be listed.
    if (!SetPath(CurrentFolder())) SetPath("/");
}

bool FormDirList::SetPath(const std::string& folder) {
    const std::string full = ListFolderPath(folder);
    const auto subfolders = ListSubfolders(full);
    // Checked before clear, so a failure leaves the rows and path_ as they were.
    if (!subfolders) return false;

    clear();
    // "/" and each folder below it down to the current one.
    std::filesystem::path ancestor;
    int depth = 0;
    // Iterating a path gives the root first, then each name; ancestor builds up "/", "/home",
    // "/home/u".
    for (const auto& part : std::filesystem::path(full)) {
        ancestor /= part;
        // Only the ancestor equal to full gets the open-folder icon.
        const bool current = ancestor.string() == full;
        AddEntry(ancestor.string(), QString::fromStdString(part.string()), depth++,
                 current ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon);
    }
    // The current folder is the last ancestor, added before any subfolder.
    const int currentRow = count() - 1;
    for (const std::string& name : *subfolders)
        AddEntry((std::filesystem::path(full) / name).string(), QString::fromStdString(name), depth, QStyle::SP_DirClosedIcon);
    // Selecting from code raises no Click, which comes only from itemClicked.
    setCurrentRow(currentRow, QItemSelectionModel::ClearAndSelect);

    // Setting the same folder again refreshes the rows without a Change.
    const bool changed = full != path_;
    path_ = full;
    if (changed) emit Change();
    return true;
}

std::string FormDirList::HighlightedPath() const {
    const QListWidgetItem* entry = currentItem();
    return entry ? entry->data(kFolderRole).toByteArray().toStdString() : path_;
}

void FormDirList::keyPressEvent(QKeyEvent* event) {
    // Enter with no current item falls through to the toolkit.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        Enter(currentItem());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FormDirList::Enter(const QListWidgetItem* entry) {
    // Copied first: the new folder's entries replace this one.
    const std::string folder = entry->data(kFolderRole).toByteArray().toStdString();
    SetPath(folder);
}

void FormDirList::AddEntry(const std::string& folder, const QString& shown, int depth, QStyle::StandardPixmap icon) {
    // Parented to the list, the item is appended and owned by it.
    auto* entry = new QListWidgetItem(style()->standardIcon(icon), shown, this);
    entry->setData(kFolderRole, QByteArray::fromStdString(folder));
    entry->setData(kDepthRole, depth);
}

}  // namespace platform
