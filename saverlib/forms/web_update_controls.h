#pragma once
// What the engine's web-update window and the wizard's web-update page have in common: the
// address box's rule, the wait bar that runs from the most minutes at the top to one at the
// bottom, and the grey rules between their groups of controls.
#include <QString>
#include <array>
#include <initializer_list>
#include <string>

class QWidget;

namespace platform {
class FormButton;
class FormCheckBox;
class FormLabel;
class FormLine;
class FormOptionButton;
class FormScrollBar;
class FormTextBox;
}  // namespace platform

namespace saver {

// The controls both forms hold under the same names: the update's box, its address, the every-start
// and daily choices, the wait bar with its minutes, the rules between, and the OK/Next and Cancel
// buttons. Each form makes them where its own layout puts them.
struct WebUpdateControls {
    platform::FormCheckBox* Check1 = nullptr;
    platform::FormLabel* Label1 = nullptr;
    platform::FormTextBox* Text1 = nullptr;
    platform::FormLine* Line1 = nullptr;
    platform::FormLabel* Label2 = nullptr;
    platform::FormOptionButton* Option1 = nullptr;
    platform::FormOptionButton* Option2 = nullptr;
    platform::FormLine* Line2 = nullptr;
    platform::FormLabel* Label6 = nullptr;
    std::array<platform::FormLabel*, 1> ExpPeriod{};
    platform::FormScrollBar* VScroll1 = nullptr;
    platform::FormLabel* Label4 = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* Command2 = nullptr;
};

// What the address box shows for a stored address: "http://" stands in for none.
QString UpdateAddressBoxText(const std::string& stored);

// A box without an address, or a web address the download program can take; anything else is
// said in a message and refused.
bool UpdateAddressAccepted(const std::string& address);

// The minutes the bar stands for: Max - Value + 1.
int UpdateWaitMinutes(const platform::FormScrollBar& bar);
// The bar at the given minutes and its label saying them.
void ShowUpdateWait(platform::FormScrollBar& bar, platform::FormLabel& minutes, int wait);
// The label saying the minutes the bar stands for, as the bar moves.
void FollowUpdateWait(const platform::FormScrollBar& bar, platform::FormLabel& minutes);

// A grey rule of one pixel across the form.
platform::FormLine* UpdateRule(QWidget* parent, const QString& name, int x1, int x2, int top);

void EnableControls(std::initializer_list<QWidget*> controls, bool on);

}  // namespace saver
