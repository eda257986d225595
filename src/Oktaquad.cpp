// Program entry: the application, the main window, the two dialogs and the event loop.
#include "Anwendung.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    richteAnwendungEin();
    erzeugeFenster();
    Form1->show();
    return QApplication::exec();
}
