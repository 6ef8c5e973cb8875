#include "saver/show/command_line.h"
#include "saver/show/form1.h"

#include <QApplication>

int main(int argc, char** argv) {
    const std::string commandLine = show::JoinCommandLine(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("glowmar");

    show::Engine engine;
    show::Form1 form(engine, commandLine);
    form.StartSaver();
    if (!form.IsLoaded()) return 0;
    return QApplication::exec();
}
