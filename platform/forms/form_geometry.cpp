/*
 * Converts between a widget's pixel geometry and twips through TwipsToPixels and PixelsToTwips,
 * and centres windows on their screen. Each setter converts every twips value on its own, and each
 * getter converts one pixel value back.
 */
#include "platform/forms/form_geometry.h"

#include "platform/forms/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

void PlaceInTwips(QWidget* widget, int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    // The coordinates are relative to the widget's parent.
    widget->setGeometry(TwipsToPixels(leftTwips), TwipsToPixels(topTwips), TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

void MoveInTwips(QWidget* widget, int leftTwips, int topTwips) {
    widget->move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
}

int LeftTwips(const QWidget* widget) { return PixelsToTwips(widget->x()); }
int TopTwips(const QWidget* widget) { return PixelsToTwips(widget->y()); }
int WidthTwips(const QWidget* widget) { return PixelsToTwips(widget->width()); }
int HeightTwips(const QWidget* widget) { return PixelsToTwips(widget->height()); }

void CentreOnScreen(QWidget* window) {
    // Falls back to the primary screen; with no screen at all the window stays where it is.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    // The frame size includes the title bar, so the whole window is centred. On a 1920-pixel
    // screen a 400-pixel window gets x = 760.
    const QSize outer = window->frameGeometry().size();
    window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

}  // namespace platform
