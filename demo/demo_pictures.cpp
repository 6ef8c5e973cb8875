/*
 * Paints a demo picture with QPainter onto an RGB32 image back to front: sky gradient, sun, three
 * hill layers, then the title, each covering what came before.
 */
#include "demo/demo_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace demo {

QImage PaintScene(int width, int height, QColor top, QColor bottom, const QString& title) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    painter.fillRect(image.rect(), sky);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 236, 160));
    // For 1024 × 768 the sun sits at (768, 230.4) with radius 92.16.
    painter.drawEllipse(QPointF(width * 0.75, height * 0.3), height * 0.12, height * 0.12);

    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hills;
        // Baselines at 62%, 72% and 82% of the height, so each layer lies lower and in front.
        const double base = height * (0.62 + 0.1 * layer);
        hills.moveTo(0, height);
        hills.lineTo(0, base);
        // Humps every eighth of the width; the peak cycles through 8%, 12% and 16% of the height,
        // shifted by layer.
        for (int x = 0; x <= width; x += width / 8)
            hills.quadTo(x + width / 16.0, base - height * (0.08 + 0.04 * ((x / (width / 8) + layer) % 3)), x + width / 8.0, base);
        hills.lineTo(width, height);
        painter.setBrush(bottom.darker(140 + 40 * layer));
        painter.drawPath(hills);
    }

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(height / 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 220));
    painter.drawText(image.rect().adjusted(0, height / 12, 0, 0), Qt::AlignHCenter | Qt::AlignTop, title);
    return image;
}

}  // namespace demo
