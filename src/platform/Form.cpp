// A top-level window with fixed client size, first-time centring and modal results.
#include "platform/Form.h"

#include "platform/x11/Fenstersystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace ui {

namespace {

QPointer<Form> hauptform;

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

// The frame the window manager will put round the window, asked before it is mapped. No frame
// without a window manager that answers.
QMargins erwarteterRahmen(QWidget* w) {
    return x11::erwarteterRahmen(w).value_or(QMargins());
}

// The frame round a mapped window: the window manager's word for it, else Qt's.
QMargins rahmenJetzt(QWidget* w) {
    if (const auto rahmen = x11::rahmen(w)) {
        return *rahmen;
    }
    return qtRahmen(w);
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

void wacheUeberModales() {
    x11::wacheUeberModales(holeNachVorn);
}

} // namespace

namespace detail {

void formCreated(Form* form) {
    if (!hauptform) {
        hauptform = form;
        wacheUeberModales();
    }
}

} // namespace detail

Form::Form(Border border) : QWidget(hauptform), rand_(border) {
    if (border == Border::Dialog) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    } else {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                       Qt::WindowCloseButtonHint);
    }
    setAutoFillBackground(true);
}

void Form::setColors(const QColor& hintergrund, const QColor& schrift) {
    QPalette pal = palette();
    for (auto rolle : {QPalette::Window, QPalette::Button}) {
        pal.setColor(rolle, hintergrund);
    }
    for (auto rolle : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        pal.setColor(rolle, schrift);
    }
    setPalette(pal);
}

void Form::setClientWidth(int breite) {
    setFixedSize(breite, height());
    bleibAufDemBildschirm();
}

void Form::setClientHeight(int hoehe) {
    setFixedSize(width(), hoehe);
    bleibAufDemBildschirm();
}

void Form::bleibAufDemBildschirm() {
    if (isVisible()) {
        passeEin();
    }
}

void Form::passeEin() {
    QScreen* s = screen();
    if (!s || !zeigtFenster()) {
        return;
    }
    const QMargins rahmen = rahmenJetzt(this);
    const QRect aussen = geometry().marginsAdded(rahmen);
    const QRect passend = fitInto(aussen, s->availableGeometry());
    if (passend != aussen) {
        setGeometry(geometry().translated(passend.topLeft() - aussen.topLeft()));
    }
}

void Form::platziereMittig() {
    // Placed explicitly: without a window manager Qt would map the window at 0,0. The whole
    // window, frame included, is centred and kept on the screen.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) {
        return;
    }
    const QRect bereich = s->availableGeometry();
    QMargins rahmen;
    if (zeigtFenster()) {
        // The window must exist for the question, but not yet be mapped. Not winId(): that
        // would make every control of the main form a native window too.
        create();
        rahmen = erwarteterRahmen(this);
    }
    const QSize aussen = size().grownBy(rahmen);
    QRect platz(bereich.x() + (bereich.width() - aussen.width()) / 2,
                bereich.y() + (bereich.height() - aussen.height()) / 2, aussen.width(),
                aussen.height());
    if (zeigtFenster()) {
        platz = fitInto(platz, bereich);
    }
    if (rahmen.isNull()) {
        move(platz.topLeft()); // where Qt puts the frame, if it knows of one
    } else {
        setGeometry(QRect(platz.topLeft() + QPoint(rahmen.left(), rahmen.top()), size()));
    }
}

void Form::setVisible(bool visible) {
    if (visible && !gezeigt_) {
        gezeigt_ = true;
        platziereMittig();
    } else if (visible && !isVisible()) {
        // Shown again where it was last, unless the screen has changed beneath it since.
        passeEin();
    }
    if (visible && rand_ == Border::Dialog && zeigtFenster()) {
        // Before it is mapped, which is when a window manager reads what the title bar carries.
        create();
        x11::nurSchliessknopf(this);
    }
    QWidget::setVisible(visible);
}

int Form::showModal() {
    if (schleife_) {
        return mrNone; // already showing
    }
    ergebnis_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop schleife;
    schleife_ = &schleife;
    if (ergebnis_ == mrNone) {
        schleife.exec(QEventLoop::DialogExec);
    }
    schleife_ = nullptr;
    hide();
    return ergebnis_;
}

void Form::setModalResult(int ergebnis) {
    ergebnis_ = ergebnis;
    if (schleife_ && ergebnis != mrNone) {
        schleife_->quit();
    }
}

void Form::closeEvent(QCloseEvent* event) {
    if (schleife_) {
        setModalResult(mrCancel);
    }
    event->accept();
}

void Form::clearActiveControl() {
    setFocus(Qt::OtherFocusReason);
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
