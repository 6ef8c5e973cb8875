/*
 * Refuses to run on an X screen with too few colours. RefuseDisplayOfTooFewColours reads the depth
 * of the toolkit's primary screen. When the depth is too low, it writes the message as one line to
 * standard error. It then hands the message to ShowServerDrawnMessage, which opens a connection of
 * its own, draws the box with core Xlib calls and runs its own event loop until the box is
 * dismissed.
 */
#include "platform/desktop/display_colours.h"

#include "platform/runtime/error_line.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <vector>
// After Qt: the X headers define macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace platform {

namespace {

constexpr int kPadding = 20;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

// Splits on '\n' and keeps empty pieces: a trailing newline gives a last empty line, and empty
// text gives one empty line. For "a\nb" the first find gives 1 and yields "a" with start 2; the
// next find gives npos, clamped to 3, yields "b" and sets start to 4, which ends the loop.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Core X drawing works on every visual: a white window with the lines in the server's own font
// and an OK button, the way a message box looks.
void ShowServerDrawnMessage(const std::string& title, const std::string& text) {
    // The default display named by the environment, not the toolkit's connection; without it
    // nothing is shown and the call returns at once.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const int screen = DefaultScreen(display);
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    const std::vector<std::string> lines = Lines(text);
    const int lineHeight = font ? font->ascent + font->descent + 2 : 15;
    int textWidth = 0;
    for (const std::string& line : lines)
        textWidth = std::max(textWidth, font ? XTextWidth(font, line.c_str(), static_cast<int>(line.size())) : 7 * static_cast<int>(line.size()));
    // A 300-pixel widest line gives 300 + 40 = 340 pixels.
    const int width = std::max(textWidth, kButtonWidth) + 2 * kPadding;
    // Padding sits above the text, between text and button, and below the button: two 15-pixel
    // lines give 30 + 26 + 60 = 116.
    const int height = static_cast<int>(lines.size()) * lineHeight + kButtonHeight + 3 * kPadding;
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), (DisplayWidth(display, screen) - width) / 2,
                                              (DisplayHeight(display, screen) - height) / 2, static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), 1, BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, title.c_str());
    // Asking for WM_DELETE_WINDOW makes the close box send a ClientMessage, which ends the loop
    // below, instead of the window manager closing the connection.
    Atom closeBox = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &closeBox, 1);
    XSelectInput(display, window, ExposureMask | KeyPressMask | ButtonPressMask);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, gc, BlackPixel(display, screen));
    if (font) XSetFont(display, gc, font->fid);
    XMapRaised(display, window);

    const int buttonLeft = (width - kButtonWidth) / 2;
    const int buttonTop = height - kPadding - kButtonHeight;
    // Blocks the caller until one of the closing inputs arrives.
    for (bool open = true; open;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
            case Expose: {
                // Only the last Expose of a series redraws, so the whole box is drawn once per
                // series.
                if (event.xexpose.count != 0) break;
                int baseline = kPadding + (font ? font->ascent : 12);
                for (const std::string& line : lines) {
                    XDrawString(display, window, gc, kPadding, baseline, line.c_str(), static_cast<int>(line.size()));
                    baseline += lineHeight;
                }
                XDrawRectangle(display, window, gc, buttonLeft, buttonTop, kButtonWidth, kButtonHeight);
                const int okWidth = font ? XTextWidth(font, "OK", 2) : 14;
                XDrawString(display, window, gc, buttonLeft + (kButtonWidth - okWidth) / 2,
                            buttonTop + kButtonHeight / 2 + (font ? (font->ascent - font->descent) / 2 : 5), "OK", 2);
                break;
            }
            case KeyPress: {
                const KeySym key = XLookupKeysym(&event.xkey, 0);
                // Any other key leaves the box open.
                open = key != XK_Return && key != XK_KP_Enter && key != XK_Escape && key != XK_space;
                break;
            }
            case ButtonPress:
                // Only a click inside the button's rectangle closes the box.
                open = !(event.xbutton.x >= buttonLeft && event.xbutton.x < buttonLeft + kButtonWidth && event.xbutton.y >= buttonTop &&
                         event.xbutton.y < buttonTop + kButtonHeight);
                break;
            case ClientMessage:
                open = static_cast<Atom>(event.xclient.data.l[0]) != closeBox;
                break;
            default: break;
        }
    }
    XFreeGC(display, gc);
    if (font) XFreeFont(display, font);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

}  // namespace

bool RefuseDisplayOfTooFewColours(const std::string& title) {
    // Only where the toolkit's windows are on X; elsewhere nothing is checked.
    if (!qGuiApp || !qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) return false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int bits = screen ? screen->depth() : 0;
    // Depth 0 (no screen) passes. Depth 8 gives "8 bits per pixel (256 colours)".
    if (bits <= 0 || bits >= kFewestDrawableBits) return false;
    const std::string text = "The display shows " + std::to_string(bits) + " bits per pixel (" + std::to_string(1 << bits) +
                             " colours), too few for these windows.\nSet the display to 16 bits per pixel or more and start again.";
    std::string line = text;
    // The error output gets the message on one line; the window keeps its line break.
    std::replace(line.begin(), line.end(), '\n', ' ');
    ReportErrorLine(line);
    ShowServerDrawnMessage(title, text);
    return true;
}

}  // namespace platform
