/*
 * Lists a folder's visible files in a list widget, filtered by glob patterns and sorted without
 * regard to case. SetPattern turns the patterns into case-insensitive regular expressions and
 * lists path_ again. SetPath lists first and adopts the folder only when that worked. The list
 * index is the selection, not the current row, and each selection change that leaves a row
 * selected raises Click. paintEvent draws a frame round the viewport while there is no current
 * row.
 */
#include "platform/forms/form_file_list.h"

#include "platform/files/drives.h"
#include "platform/files/file_names.h"
#include "platform/files/folder_listing.h"
#include "platform/forms/focus_frame.h"
#include "platform/forms/form_geometry.h"

#include <QByteArray>
#include <QPainter>
#include <QStringList>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// The name as the file system spells it; the shown text may have lost bytes that are not UTF-8.
constexpr int kNameRole = Qt::UserRole;

}  // namespace

FormFileList::FormFileList(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips, int heightTwips)
    : QListWidget(parent) {
    setObjectName(name);
    PlaceInTwips(this, leftTwips, topTwips, widthTwips, heightTwips);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection, not the focus cursor, is the list's index: focus alone selects nothing.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        // Click also fires for SetListIndex. Clearing the selection, including clear() in List,
        // raises none, since ListIndex is then -1.
        if (ListIndex() >= 0) emit Click();
    });
    // Runs while path_ is still empty, so the folder is listed once, by SetPath.
    SetPattern("*.*");
    SetPath(CurrentFolder());
}

bool FormFileList::SetPath(const std::string& folder) {
    const std::string full = ListFolderPath(folder);
    // List fails without touching path_ or the rows.
    if (!List(full)) return false;
    path_ = full;
    return true;
}

void FormFileList::SetPattern(const std::string& patterns) {
    pattern_ = patterns;
    globs_.clear();
    matchesAll_ = false;
    // Empty parts are skipped and the rest trimmed, so "*.jpg; *.gif;" yields two globs.
    for (const QString& part : QString::fromStdString(patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString glob = part.trimmed();
        // As a wildcard "*.*" needs a dot; the flag lets it match "README" too.
        if (glob == QLatin1String("*.*")) matchesAll_ = true;
        if (!glob.isEmpty())
            globs_.emplace_back(QRegularExpression::wildcardToRegularExpression(glob), QRegularExpression::CaseInsensitiveOption);
    }
    // Before the first SetPath there is no folder to list.
    if (!path_.empty()) List(path_);
}

std::string FormFileList::FileName() const {
    const int row = ListIndex();
    // The name comes from the stored bytes, not from the shown text.
    return row < 0 ? std::string() : item(row)->data(kNameRole).toByteArray().toStdString();
}

int FormFileList::ListIndex() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Single selection, so there is at most one row.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void FormFileList::SetListIndex(int index) {
    if (index < 0 || index >= count()) {
        // An index outside the list clears the selection, which raises no Click.
        clearSelection();
        return;
    }
    // Selects the row and makes it current; itemSelectionChanged then raises Click when the
    // selection moved.
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

bool FormFileList::Matches(const QString& name) const {
    if (matchesAll_) return true;
    for (const QRegularExpression& glob : globs_)
        if (glob.match(name).hasMatch()) return true;
    return false;
}

bool FormFileList::List(const std::string& folder) {
    std::error_code error;
    // The error_code form returns false for a missing or unreadable path instead of throwing.
    if (!std::filesystem::is_directory(folder, error)) return false;
    const auto names = ListVisibleFiles(folder);
    if (!names) return false;
    std::vector<std::string> shown;
    for (const std::string& name : *names)
        if (Matches(QString::fromStdString(name))) shown.push_back(name);
    SortIgnoringCase(shown);
    // A new listing has no selection, and clearing it is no Click.
    clear();
    for (const std::string& name : shown) {
        auto* row = new QListWidgetItem(QString::fromStdString(name), this);
        row->setData(kNameRole, QByteArray::fromStdString(name));
    }
    return true;
}

void FormFileList::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    // With a current row the toolkit marks that row, so the frame is drawn only when there is
    // none.
    if (currentItem()) return;
    QPainter painter(viewport());
    // Painted on the viewport, where the list draws its rows.
    DrawFocusFrame(*this, painter, viewport()->rect());
}

}  // namespace platform
