// An image control with a retained picture, and the holding of the pointer in its window.
#include "platform/Image.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <cmath>
#include <optional>

namespace ui {

namespace {

std::optional<MouseButton> button(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

void handOn(const MouseHandler& handler, QObject* sender, const QMouseEvent* event) {
    const auto b = button(event->button());
    if (b && handler) {
        // Whole pixels, rounded down, so that a position left of the control is negative.
        handler(sender, *b, event->modifiers(), static_cast<int>(std::floor(event->position().x())),
                static_cast<int>(std::floor(event->position().y())));
    }
}

} // namespace

Image::Image(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Canvas& Image::canvas() {
    if (picture_.isNull()) {
        picture_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
        picture_.fill(Qt::white);
    }
    return canvas_;
}

void Image::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    for (const QRect& r : event->region()) {
        p.drawImage(r.topLeft(), picture_, r & picture_.rect());
        for (const QRect& beyond : QRegion(r).subtracted(picture_.rect())) {
            p.fillRect(beyond, palette().window());
        }
    }
}

void Image::mousePressEvent(QMouseEvent* event) {
    handOn(onMouseDown, this, event);
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
    handOn(onMouseUp, this, event);
}

void Image::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window handle exists once the window is shown; it may be a new one after reparenting.
    QWindow* w = window()->windowHandle();
    if (w != window_) {
        if (window_) {
            window_->removeEventFilter(this);
        }
        window_ = w;
        if (w) {
            w->installEventFilter(this);
        }
    }
}

bool Image::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return watched == window_ && !resending_ && route(static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

// Qt gives every press and release to the control that got the first press, for as long as any
// button is down. Where that control got a right or middle press, it is not what a left press
// holds, and the event goes where it belongs instead; blocked windows are left to Qt.
bool Image::route(QMouseEvent* event) {
    QWidget* top = window();
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != top) {
        return false;
    }
    const Qt::MouseButton b = event->button();
    if (b == Qt::LeftButton) {
        if (event->type() != QEvent::MouseButtonPress || event->buttons() == Qt::LeftButton ||
            (event->flags() & Qt::MouseEventCreatedDoubleClick)) {
            return false;
        }
        // A left press while another button is down: as a first press, so that Qt's grab goes
        // to the control under the pointer.
        QMouseEvent first(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                          event->globalPosition(), b, b, event->modifiers(),
                          event->pointingDevice());
        first.setTimestamp(event->timestamp());
        resending_ = true;
        QCoreApplication::sendEvent(window_, &first);
        resending_ = false;
        return true;
    }
    if ((b != Qt::RightButton && b != Qt::MiddleButton) || (event->buttons() & Qt::LeftButton)) {
        return false; // a left press holds: Qt's grab routes it
    }
    if (event->flags() & Qt::MouseEventCreatedDoubleClick) {
        return true; // Qt hands on only the double click that follows
    }
    const QPoint at = event->position().toPoint();
    QWidget* target = top->childAt(at);
    if (!target && top->rect().contains(at)) {
        target = top;
    }
    if (target) {
        QMouseEvent e(event->type(), target->mapFrom(top, event->position()),
                      event->scenePosition(), event->globalPosition(), b, event->buttons(),
                      event->modifiers(), event->pointingDevice());
        e.setTimestamp(event->timestamp());
        QCoreApplication::sendEvent(target, &e);
    }
    return true;
}

} // namespace ui
