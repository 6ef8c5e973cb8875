#pragma once
// The engine's settings window opened over a fresh Windows folder, and the effect types and boxes
// its tests speak of.
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_label.h"
#include "saver/dialogs/options_window.h"
#include "saverlib/main_settings.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/support/opener_recorder.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

using Types = std::set<int>;
using Boxes = std::set<int>;

constexpr int kNone = 0, kDiagonal = 8, kZoom = 14, kAll = 17;

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A click on the box itself: a check box takes clicks only on its mark and caption.
inline void ClickBox(QAbstractButton* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

inline Types Range(int from, int to, const Types& without = {}) {
    Types types;
    for (int t = from; t <= to; ++t)
        if (!without.count(t)) types.insert(t);
    return types;
}

// The engine's dialogs over a fresh Windows folder, with recorders for message boxes and the
// desktop's opener; the effect entries are those the start-up read.
class OptionsWindow : public DialogFixture {
protected:
    void WriteSettings(const std::string& text) { temp.Write("windows/GLOWMAR.INI", text); }
    std::string Settings() const { return temp.Read("windows/GLOWMAR.INI"); }

    void StoreTypes(const Types& types) {
        saver.settings.EffectFlags = {};
        for (int type : types) saver.settings.EffectFlags[static_cast<std::size_t>(type - 1)] = -1;
    }

    // Opened as the start-up opens it: loaded, enabled and shown.
    QPointer<dialogs::Options> Open(dialogs::OptionsVariant variant = dialogs::OptionsVariant::Options) {
        return state.options.Show(context, variant);
    }

    static Boxes CheckedBoxes(const dialogs::Options& window) {
        Boxes checked;
        for (int i = 0; i < saver::kEffectBoxCount; ++i)
            if (window.Check2[static_cast<std::size_t>(i)]->isChecked()) checked.insert(i);
        return checked;
    }

    Types EnabledTypes() const {
        Types types;
        for (int k = 0; k < saver::kEffectCount; ++k)
            if (saver.settings.EffectFlags[static_cast<std::size_t>(k)] == -1) types.insert(k + 1);
        return types;
    }

    // The lines Se000 to Se024 that enable exactly these types.
    static std::vector<std::string> EffectLines(const Types& types) {
        std::vector<std::string> lines;
        for (int k = 0; k < saver::kEffectCount; ++k)
            lines.push_back(saver::EffectKey(k) + (types.count(k + 1) ? "=-1" : "= 0"));
        return lines;
    }

    static bool IsStyledAsLink(const platform::FormLabel* label) {
        return label->palette().color(QPalette::WindowText) == QColor(0, 0, 192) && label->font().underline();
    }

    void SetSettingsLine(std::size_t k, const std::string& text, const std::string& url = {}) {
        saver.Project.AboutLines[k] = text;
        saver.Project.SettingsLines[k] = text;
        saver.Project.LinkFlags[k] = url.empty() ? 0 : 1;
        saver.Project.LinkUrls[k] = url;
    }

    OpenerRecorder opener{temp};
};

}  // namespace testsupport
