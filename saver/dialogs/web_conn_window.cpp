/*
 * Shows a centred label in a window that closes itself. The timer runs on the context's scheduler.
 * It fires after 2000 ms, switches itself off and unloads the window.
 */
#include "saver/dialogs/web_conn_window.h"

#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"

namespace dialogs {

namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 4200;
constexpr int kHeight = 1200;
constexpr auto kShownFor = 2000ms;

}  // namespace

WebConn::WebConn(DialogContext& context)
    : FormWindow("WebConn", "Connecting to website", kWidth, kHeight), Timer1(context.scheduler) {
    Label1 = new platform::FormLabel(this, "Label1", 0, 0);
    platform::PlaceInTwips(Label1, 240, 420, kWidth - 480, 360);

    Timer1.SetInterval(kShownFor);
    Timer1.SetStepHandler([this] { Timer1Timer(); });

    LoadWebConn();
}

void WebConn::LoadWebConn() {
    platform::CentreOnScreen(this);
    Timer1.SetEnabled(true);  // on from the start
}

void WebConn::Timer1Timer() {
    // Switched off first, so it cannot fire again while the window unloads.
    Timer1.SetEnabled(false);
    Unload();
}

}  // namespace dialogs
