// Top-level windows: centring on the first showing, staying on the screen, modal dialogs.
#include "platform/Form.h"

#include "platform/x11/WindowSystem.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

namespace ui {

namespace {

// Platforms that draw into memory only show their windows on no screen, so there is nothing
// to keep a window on.
bool onScreen() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

int alongside(int start, int length, int areaStart, int areaLength) {
    if (start >= areaStart && start + length <= areaStart + areaLength) {
        return start;
    }
    if (length >= areaLength) {
        return areaStart;
    }
    return start < areaStart ? areaStart : areaStart + areaLength - length;
}

// The frame round the window: the window manager's word for the frame round a mapped window,
// and before a window is mapped, for the frame it will put round it. Qt's own idea serves only
// where the window system says nothing: Qt may have read it while the window manager was still
// framing the window (the client at 0,0 in its frame), and keeps it after the window is gone.
QMargins frame(QWidget* w) {
    if (const auto said = w->isVisible() ? x11::frame(w) : x11::expectedFrame(w)) {
        return *said;
    }
    // Asked only now: for a shown window Qt may ask the X server itself.
    const QRect inner = w->geometry();
    const QRect outer = w->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Moves the window the least distance that puts it, frame included, on the screen's available
// area, where it is not already.
void keepOnScreen(QWidget* w) {
    QScreen* s = w->screen();
    if (!s || !onScreen()) {
        return;
    }
    const QRect outer = w->geometry().marginsAdded(frame(w));
    const QRect fitting = fitInto(outer, s->availableGeometry());
    if (fitting != outer) {
        w->setGeometry(w->geometry().translated(fitting.topLeft() - outer.topLeft()));
    }
}

// Centres the window, frame included, on the screen, as far as it fits. Placed explicitly:
// without a window manager Qt would map the window at 0,0.
void centre(QWidget* w) {
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) {
        return;
    }
    const QRect area = s->availableGeometry();
    const QMargins f = onScreen() ? frame(w) : QMargins();
    const QSize outer = w->size().grownBy(f);
    QRect place(area.x() + (area.width() - outer.width()) / 2,
                area.y() + (area.height() - outer.height()) / 2, outer.width(), outer.height());
    if (onScreen()) {
        place = fitInto(place, area);
    }
    if (f.isNull()) {
        w->move(place.topLeft()); // where Qt puts the frame, if it knows of one
    } else {
        w->setGeometry(QRect(place.topLeft() + QPoint(f.left(), f.top()), w->size()));
    }
}

// Brings a form that shows modally back to the front, also when it was minimised or unmapped
// by someone else meanwhile.
void fetch(QWidget* w) {
    if (w->windowState() & Qt::WindowMinimized) {
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    } else if (w->windowHandle() && !w->windowHandle()->isExposed() && w->internalWinId()) {
        x11::mapAgain(w);
    }
    w->raise();
    w->activateWindow();
}

// Neither Qt nor a window manager (openbox keeps a part of it showing, no more) moves a shown
// window that the screen's available area no longer holds, after a smaller mode set through
// RANDR, say. Every shrinking changes the available area, also where no window manager sets one.
void followScreens(QWidget* w) {
    const auto follow = [w](QScreen* s) {
        QObject::connect(s, &QScreen::availableGeometryChanged, w, [w] {
            if (w->isVisible()) {
                keepOnScreen(w);
            }
        });
    };
    for (QScreen* s : QGuiApplication::screens()) {
        follow(s);
    }
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, w, follow);
}

Qt::WindowFlags flagsFor(const QWidget* mainWindow) {
    const Qt::WindowFlags title =
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    return mainWindow ? Qt::Dialog | title
                      : Qt::Window | title | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
}

} // namespace

Form::Form(QWidget* mainWindow) : QDialog(mainWindow, flagsFor(mainWindow)) {
    setAutoFillBackground(true);
    followScreens(this);
    x11::watchWindows(fetch);
}

void Form::setColors(const QColor& background, const QColor& text) {
    QPalette pal = palette();
    for (auto role : {QPalette::Window, QPalette::Button}) {
        pal.setColor(role, background);
    }
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        pal.setColor(role, text);
    }
    setPalette(pal);
}

void Form::setClientWidth(int width) {
    setFixedSize(width, height());
    if (isVisible()) {
        keepOnScreen(this);
    }
}

void Form::setClientHeight(int height) {
    setFixedSize(width(), height);
    if (isVisible()) {
        keepOnScreen(this);
    }
}

void Form::clearActiveControl() {
    setFocus(Qt::OtherFocusReason);
}

void Form::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (onScreen()) {
            // Its window must exist for the question of its frame, but not yet be mapped. Not
            // winId(): that would make every control of the form a native window too.
            create();
            if (parentWidget()) {
                // Before it is mapped, which is when a window manager reads the title bar.
                x11::closeButtonOnly(this);
            }
        }
        if (!shown_) {
            shown_ = true;
            centre(this);
        } else {
            keepOnScreen(this);
        }
    }
    QDialog::setVisible(visible);
}

void Form::keyPressEvent(QKeyEvent* event) {
    event->ignore(); // what a plain window does with every key
}

QRect fitInto(const QRect& window, const QRect& area) {
    return {alongside(window.x(), window.width(), area.x(), area.width()),
            alongside(window.y(), window.height(), area.y(), area.height()), window.width(),
            window.height()};
}

void setLeft(QWidget* w, int left) {
    w->move(left, w->y());
}

void setTop(QWidget* w, int top) {
    w->move(w->x(), top);
}

} // namespace ui
