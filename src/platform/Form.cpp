// Top-level windows: centring on the first showing, staying on the screen, modal dialogs.
#include "platform/Form.h"

#include "platform/x11/Fenstersystem.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

namespace ui {

namespace {

// Platforms that draw into memory only show their windows on no screen, so there is nothing
// to keep a window on.
bool zeigtFenster() {
    const QString plattform = QGuiApplication::platformName();
    return plattform != QLatin1String("offscreen") && plattform != QLatin1String("minimal");
}

int aufStrecke(int anfang, int laenge, int bereichAnfang, int bereichLaenge) {
    if (anfang >= bereichAnfang && anfang + laenge <= bereichAnfang + bereichLaenge) {
        return anfang;
    }
    if (laenge >= bereichLaenge) {
        return bereichAnfang;
    }
    return anfang < bereichAnfang ? bereichAnfang : bereichAnfang + bereichLaenge - laenge;
}

QMargins qtRahmen(const QWidget* w) {
    const QRect innen = w->geometry();
    const QRect aussen = w->frameGeometry();
    return {innen.left() - aussen.left(), innen.top() - aussen.top(),
            aussen.right() - innen.right(), aussen.bottom() - innen.bottom()};
}

// The frame round the window: the window manager's word for the frame round a mapped window,
// and before a window is mapped, for the frame it will put round it. Qt's own idea serves only
// where the window system says nothing: Qt may have read it while the window manager was still
// framing the window (the client at 0,0 in its frame), and keeps it after the window is gone.
QMargins rahmen(QWidget* w) {
    if (const auto wort = w->isVisible() ? x11::rahmen(w) : x11::erwarteterRahmen(w)) {
        return *wort;
    }
    return qtRahmen(w); // asked only then: for a shown window it may ask the X server itself
}

// Brings a form that shows modally back to the front, also when it was minimised or unmapped
// by someone else meanwhile.
void holeNachVorn(QWidget* w) {
    if (w->windowState() & Qt::WindowMinimized) {
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    } else if (w->windowHandle() && !w->windowHandle()->isExposed() && w->internalWinId()) {
        x11::bildeWiederAb(w);
    }
    w->raise();
    w->activateWindow();
}

void faerbe(QWidget* w, const QColor& hintergrund, const QColor& schrift) {
    QPalette pal = w->palette();
    for (auto rolle : {QPalette::Window, QPalette::Button}) {
        pal.setColor(rolle, hintergrund);
    }
    for (auto rolle : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        pal.setColor(rolle, schrift);
    }
    w->setPalette(pal);
}

// Moves the window the least distance that puts it, frame included, on the screen's available
// area, where it is not already.
void passeEin(QWidget* w) {
    QScreen* s = w->screen();
    if (!s || !zeigtFenster()) {
        return;
    }
    const QRect aussen = w->geometry().marginsAdded(rahmen(w));
    const QRect passend = fitInto(aussen, s->availableGeometry());
    if (passend != aussen) {
        w->setGeometry(w->geometry().translated(passend.topLeft() - aussen.topLeft()));
    }
}

// Centres the window, frame included, on the screen, as far as it fits.
void platziereMittig(QWidget* w) {
    // Placed explicitly: without a window manager Qt would map the window at 0,0. The whole
    // window, frame included, is centred and kept on the screen.
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) {
        return;
    }
    const QRect bereich = s->availableGeometry();
    const QMargins r = zeigtFenster() ? rahmen(w) : QMargins();
    const QSize aussen = w->size().grownBy(r);
    QRect platz(bereich.x() + (bereich.width() - aussen.width()) / 2,
                bereich.y() + (bereich.height() - aussen.height()) / 2, aussen.width(),
                aussen.height());
    if (zeigtFenster()) {
        platz = fitInto(platz, bereich);
    }
    if (r.isNull()) {
        w->move(platz.topLeft()); // where Qt puts the frame, if it knows of one
    } else {
        w->setGeometry(QRect(platz.topLeft() + QPoint(r.left(), r.top()), w->size()));
    }
}

// Before a window shows: centred the first time, else kept where it was last, unless the
// screen has changed beneath it since. The window must exist for the question of its frame,
// but not yet be mapped (see Form::setVisible).
void vorDemZeigen(QWidget* w, bool& gezeigt) {
    if (!gezeigt) {
        gezeigt = true;
        platziereMittig(w);
    } else if (!w->isVisible()) {
        passeEin(w);
    }
}

// Neither Qt nor a window manager (openbox keeps a part of it showing, no more) moves a shown
// window that the screen's available area no longer holds, after a smaller mode set through
// RANDR, say. Every shrinking changes the available area, also where no window manager sets one.
void folgeDenBildschirmen(QWidget* w) {
    const auto folge = [w](QScreen* s) {
        QObject::connect(s, &QScreen::availableGeometryChanged, w, [w] {
            if (w->isVisible()) {
                passeEin(w);
            }
        });
    };
    for (QScreen* s : QGuiApplication::screens()) {
        folge(s);
    }
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, w, folge);
}

} // namespace

Form::Form() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    folgeDenBildschirmen(this);
}

void Form::setColors(const QColor& hintergrund, const QColor& schrift) {
    faerbe(this, hintergrund, schrift);
}

void Form::setClientWidth(int breite) {
    setFixedSize(breite, height());
    if (isVisible()) {
        passeEin(this);
    }
}

void Form::setClientHeight(int hoehe) {
    setFixedSize(width(), hoehe);
    if (isVisible()) {
        passeEin(this);
    }
}

void Form::setVisible(bool visible) {
    if (visible) {
        if (zeigtFenster()) {
            // Not winId(): that would make every control of the main form a native window too.
            create();
        }
        vorDemZeigen(this, gezeigt_);
    }
    QWidget::setVisible(visible);
}

Dialog::Dialog(QWidget* hauptfenster)
    : QDialog(hauptfenster, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint) {
    setAutoFillBackground(true);
    folgeDenBildschirmen(this);
    x11::wacheUeberModales(holeNachVorn);
}

void Dialog::setColors(const QColor& hintergrund, const QColor& schrift) {
    faerbe(this, hintergrund, schrift);
}

void Dialog::clearActiveControl() {
    setFocus(Qt::OtherFocusReason);
}

void Dialog::setVisible(bool visible) {
    if (visible) {
        if (zeigtFenster()) {
            create();
            // Before it is mapped, which is when a window manager reads what the title bar
            // carries.
            x11::nurSchliessknopf(this);
        }
        vorDemZeigen(this, gezeigt_);
    }
    QDialog::setVisible(visible);
}

void Dialog::keyPressEvent(QKeyEvent* event) {
    event->ignore(); // what a plain window does with every key
}

QRect fitInto(const QRect& fenster, const QRect& bereich) {
    return {aufStrecke(fenster.x(), fenster.width(), bereich.x(), bereich.width()),
            aufStrecke(fenster.y(), fenster.height(), bereich.y(), bereich.height()),
            fenster.width(), fenster.height()};
}

void setLeft(QWidget* w, int left) {
    w->move(left, w->y());
}

void setTop(QWidget* w, int top) {
    w->move(w->x(), top);
}

} // namespace ui
