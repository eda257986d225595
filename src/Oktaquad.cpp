// Program entry: the application, the main window, the two dialogs and the event loop.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Oktaquad"));
    QApplication::setApplicationDisplayName(QStringLiteral("Oktaquad"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/oktaquad.xpm")));

    ui::createForm(Form1);
    ui::createForm(Form2);
    ui::createForm(Form3);
    Form1->show();
    const int rc = QApplication::exec();
    delete Form3;
    delete Form2;
    delete Form1;
    return rc;
}
