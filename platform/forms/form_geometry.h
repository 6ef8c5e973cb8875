#pragma once
// Placing a form's controls and windows in twips, as the forms were laid out.
class QWidget;

namespace platform {

void PlaceInTwips(QWidget* widget, int leftTwips, int topTwips, int widthTwips, int heightTwips);
void MoveInTwips(QWidget* widget, int leftTwips, int topTwips);
int LeftTwips(const QWidget* widget);
int TopTwips(const QWidget* widget);
int WidthTwips(const QWidget* widget);
int HeightTwips(const QWidget* widget);

// Left := (screen width - width) / 2, Top := (screen height - height) / 2.
void CentreOnScreen(QWidget* window);

}  // namespace platform
