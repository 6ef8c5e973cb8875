// A tool of the build: turns the icon's picture source into an icon file (format by extension).
//   make_icon SOURCE OUTPUT
#include <QGuiApplication>
#include <QImage>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_icon SOURCE OUTPUT\n";
        return 2;
    }
    // The image format plugins are found through the application's library paths.
    QCoreApplication application(argc, argv);
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]))) {
        std::cerr << "make_icon: cannot turn " << argv[1] << " into " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
