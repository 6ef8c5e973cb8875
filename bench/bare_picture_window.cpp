// The toolkit's floor for the first picture: a bare full-screen window that shows one picture,
// decoded at the size it is shown, and does nothing else. first_picture.py starts it next to the
// engine and an image viewer.
#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <utility>

namespace {

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(QImage picture) : picture_(std::move(picture)) { setAttribute(Qt::WA_OpaquePaintEvent); }

private:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QRect at(QPoint((width() - picture_.width()) / 2, (height() - picture_.height()) / 2), picture_.size());
        for (const QRect& area : event->region() - at) painter.fillRect(area, Qt::black);
        painter.drawImage(at, picture_);
    }

    QImage picture_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) return 2;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QSize size = reader.size();
    if (size.width() > screen.width() || size.height() > screen.height())
        reader.setScaledSize(size.scaled(screen.size(), Qt::KeepAspectRatio));
    PictureWindow window(reader.read());
    window.setGeometry(screen);
    window.showFullScreen();
    return app.exec();
}
