/*
 * Works out the keyboard tab order of a window and moves the focus along it. ChildrenByPosition
 * orders a container's direct children into lines: rows, or columns inside a group box. Collect
 * walks that order depth-first, taking each enabled, visible control that takes Tab focus as a
 * stop and looking inside the others. MergeOptionGroups then keeps one option button per parent.
 * MoveFocusByTab rebuilds the stops on every call and steps to the next or previous one, wrapping
 * at either end.
 */
#include "platform/forms/tab_order.h"

#include "platform/forms/form_check_box.h"

#include <QGroupBox>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

// Controls whose edges lie this close are on one row or in one column.
constexpr int kLineTolerancePixels = 8;

// True when the container or any ancestor below the window is a group box; its children are then
// read in columns.
bool InsideFrame(const QWidget* container) {
    for (const QWidget* w = container; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QGroupBox*>(w)) return true;
    return false;
}

// All Tab focus bits must be set, so a strong-focus control counts, and a control with a focus
// proxy is never a stop itself.
bool IsStop(const QWidget* widget, const QWidget* window) {
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() && widget->isEnabled() &&
           widget->isVisibleTo(window);
}

// A hidden child is skipped with its whole subtree, and a stop is not looked into, so controls
// inside a stop never become stops.
void Collect(const QWidget* container, const QWidget* window, std::vector<QWidget*>& stops) {
    for (QWidget* child : ChildrenByPosition(container)) {
        if (!child->isVisibleTo(window)) continue;
        if (IsStop(child, window))
            stops.push_back(child);
        else
            Collect(child, window, stops);
    }
}

// Keeps one option button per container, at the place of the container's first.
void MergeOptionGroups(std::vector<QWidget*>& stops, const QWidget* focused) {
    std::vector<QWidget*> merged;
    std::vector<const QWidget*> groupsSeen;
    for (QWidget* stop : stops) {
        if (!qobject_cast<FormOptionButton*>(stop)) {
            merged.push_back(stop);
            continue;
        }
        const QWidget* group = stop->parentWidget();
        if (std::find(groupsSeen.begin(), groupsSeen.end(), group) != groupsSeen.end()) continue;
        groupsSeen.push_back(group);
        std::vector<QWidget*> members;
        for (QWidget* other : stops)
            if (qobject_cast<FormOptionButton*>(other) && other->parentWidget() == group) members.push_back(other);
        const auto pick = [&members](auto test) { return std::find_if(members.begin(), members.end(), test); };
        // The focused member wins, then the first one whose Value is true, then the group's first
        // in tab order.
        auto chosen = pick([focused](QWidget* m) { return m == focused; });
        if (chosen == members.end()) chosen = pick([](QWidget* m) { return static_cast<FormOptionButton*>(m)->Value(); });
        merged.push_back(chosen == members.end() ? members.front() : *chosen);
    }
    stops = std::move(merged);
}

}  // namespace

std::vector<QWidget*> ChildrenByPosition(const QWidget* container) {
    std::vector<QWidget*> children;
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) children.push_back(child);
    const bool byColumns = InsideFrame(container);
    const auto major = [byColumns](const QWidget* w) { return byColumns ? w->x() : w->y(); };
    const auto minor = [byColumns](const QWidget* w) { return byColumns ? w->y() : w->x(); };
    std::stable_sort(children.begin(), children.end(), [&](const QWidget* a, const QWidget* b) { return major(a) < major(b); });
    // Lines: a control within the tolerance of a line's first joins it; a line is read along its minor axis.
    auto lineStart = children.begin();
    while (lineStart != children.end()) {
        const int first = major(*lineStart);
        // Tolerance is measured from the line's first control, not chained: majors 0, 5, 9 and 20
        // give lines {0, 5}, {9} and {20}.
        auto lineEnd = std::find_if(lineStart, children.end(), [&](const QWidget* w) { return major(w) - first > kLineTolerancePixels; });
        std::stable_sort(lineStart, lineEnd, [&](const QWidget* a, const QWidget* b) { return minor(a) < minor(b); });
        lineStart = lineEnd;
    }
    return children;
}

std::vector<QWidget*> TabStops(const QWidget* window) {
    std::vector<QWidget*> stops;
    Collect(window, window, stops);
    const QWidget* focused = window->focusWidget();
    MergeOptionGroups(stops, focused);
    return stops;
}

bool MoveFocusByTab(const QWidget* window, bool next) {
    const std::vector<QWidget*> stops = TabStops(window);
    if (stops.empty()) return false;
    // The focus may sit inside a stop (the editor of a combined control).
    auto current = stops.end();
    // Climbs from the focused widget towards the window until some ancestor is a stop.
    for (const QWidget* w = window->focusWidget(); w && current == stops.end() && w != window; w = w->parentWidget())
        current = std::find(stops.begin(), stops.end(), w);
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    std::ptrdiff_t index = 0;
    // With four stops, going back from index 0 gives (0 + 3) % 4 = 3, the last stop; with no
    // current stop, forward starts at the first.
    if (current != stops.end())
        index = ((current - stops.begin()) + (next ? 1 : count - 1)) % count;
    else if (!next)
        index = count - 1;
    stops[static_cast<std::size_t>(index)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace platform
