// Application-wide set-up shared by the program and its window tests.
#include "Anwendung.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

void richteAnwendungEin() {
    // No display name of its own: Qt would append it to every window title. The name serves
    // wherever a display name is asked for.
    QApplication::setApplicationName(QStringLiteral("Oktaquad"));
    // One look on every platform; its progress bars are continuous.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/oktaquad.xpm")));
}

void erzeugeFenster() {
    ui::createForm(Form1);
    ui::createForm(Form2);
    ui::createForm(Form3);
}
