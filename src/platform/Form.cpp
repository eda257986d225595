// A top-level window with fixed client size, first-time centring and modal results.
#include "platform/Form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

namespace ui {

Form::Form(Border border) : QWidget(nullptr) {
    if (border == Border::Dialog) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    } else {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                       Qt::WindowCloseButtonHint);
    }
    setFont(standardFont());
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
}

void Form::setClientHeight(int hoehe) {
    setFixedSize(width(), hoehe);
}

void Form::setVisible(bool visible) {
    if (visible && !gezeigt_) {
        // Centred explicitly: without a window manager Qt would map the window at 0,0.
        gezeigt_ = true;
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect bereich = s->availableGeometry();
            move(bereich.x() + (bereich.width() - width()) / 2,
                 bereich.y() + (bereich.height() - height()) / 2);
        }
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

void Form::setActiveControl(QWidget* control) {
    if (control) {
        control->setFocus();
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

QFont standardFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(true);
    return f;
}

void setLeft(QWidget* w, int left) {
    w->move(left, w->y());
}

void setTop(QWidget* w, int top) {
    w->move(w->x(), top);
}

} // namespace ui
