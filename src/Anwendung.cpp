// Application-wide set-up shared by the program and its window tests.
#include "Anwendung.h"

#include "Fensterschrift.h"
#include "Hersteller.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "platform/Accessibility.h"
#include "platform/Form.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyleFactory>

namespace {

// Compiled in, as the board's pictures are (see Unit1.cpp).
#include "resources/oktaquad.xpm"

} // namespace

void richteAnwendungEin() {
    // No display name of its own: Qt would append it to every window title. The name serves
    // wherever a display name is asked for.
    QApplication::setApplicationName(QStringLiteral("Oktaquad"));
    // Wayland compositors and desktop portals find the desktop entry, and so the icon, by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(OKTAQUAD_APP_ID));
    // One look on every platform; its progress bars are continuous.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(Fensterschrift());
    QApplication::setWindowIcon(QIcon(QPixmap(oktaquad_xpm)));
    // Before the first window, so that a screen reader meets every window with its role.
    ui::installAccessibility();
}

void erzeugeFenster() {
    ui::createForm(Form1);
    ui::createForm(Form2, Form1);
    ui::createForm(Form3, Form1);
}
