/*
 * Adds up to two items to a setup list's program group, each starting the list's engine with one
 * argument. An item is added only if no item already does exactly that. Lists with no group name,
 * no items or no engine come back unchanged.
 */
#include "tools/setup/display_properties_items.h"

#include <algorithm>

namespace setup {

namespace {

bool StartsEngineWith(const SetupList& list, const GroupItem& item, const std::string& argument) {
    // True only when the item runs the engine's own folder and name with that single argument and
    // nothing more.
    return item.program && list.engine && item.program->folder == list.engine->folder &&
           item.program->name == list.engine->name && item.arguments == std::vector<std::string>{argument};
}

void AddUnlessThere(SetupList& list, const std::string& title, const std::string& argument) {
    if (std::any_of(list.items.begin(), list.items.end(),
                    [&](const GroupItem& item) { return StartsEngineWith(list, item, argument); }))
        return;
    list.items.push_back({title, list.engine, {argument}, {}, MacroPath{TargetFolder::Windows, {}}});
}

}  // namespace

SetupList WithDisplayPropertiesItems(SetupList list) {
    if (list.groupName.empty() || list.items.empty() || !list.engine) return list;
    AddUnlessThere(list, list.title + " Settings", "/c");
    AddUnlessThere(list, "Change screen saver password", "/a");
    return list;
}

}  // namespace setup
