// An image control with a retained bitmap and pointer holding.
#include "platform/Image.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <optional>

namespace ui {

namespace {

std::optional<MouseButton> knopf(Qt::MouseButton b) {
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

// Whole pixels, rounded down, so that a position left of the control is negative.
QPoint pixel(const QMouseEvent* e) {
    const QPointF p = e->position();
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

} // namespace

Image::Image(QWidget* parent)
    : QWidget(parent), canvas_([this]() -> QImage& { return zeichenflaeche(); }) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& Image::zeichenflaeche() {
    if (bitmap_.isNull()) {
        bitmap_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
        bitmap_.fill(Qt::white);
    }
    update();
    return bitmap_;
}

void Image::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Pixel for pixel, never smoothed, so the board stays crisp at any screen scale.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.fillRect(rect(), palette().window());
    if (!bitmap_.isNull()) {
        p.drawImage(QPoint(0, 0), bitmap_, QRect(0, 0, width(), height()));
    }
}

void Image::vergissVerlorenesHalten(const QMouseEvent* event) {
    // A left release that went elsewhere (another window took the pointer) must not leave the
    // pointer held: every event says which buttons are down.
    if (!(event->buttons() & Qt::LeftButton) && event->button() != Qt::LeftButton) {
        haelt_ = false;
    }
}

void Image::druecken(QMouseEvent* event) {
    vergissVerlorenesHalten(event);
    const auto b = knopf(event->button());
    const QPoint pos = pixel(event);
    if (!b || (!haelt_ && !rect().contains(pos))) {
        return;
    }
    gedrueckt_ |= event->button();
    if (*b == MouseButton::Left) {
        haelt_ = true;
    }
    if (onMouseDown) {
        onMouseDown(this, *b, event->modifiers(), pos.x(), pos.y());
    }
}

void Image::mousePressEvent(QMouseEvent* event) {
    druecken(event);
}

void Image::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click may come as a double click alone (xcb does this) or
    // as a press followed by a double click (some platforms and synthetic input): count it once.
    if (!(gedrueckt_ & event->button())) {
        druecken(event);
    }
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
    vergissVerlorenesHalten(event);
    const auto b = knopf(event->button());
    const QPoint pos = pixel(event);
    gedrueckt_ &= ~event->button();
    if (!b || (!haelt_ && !rect().contains(pos))) {
        return;
    }
    if (*b == MouseButton::Left) {
        haelt_ = false;
    }
    if (onMouseUp) {
        onMouseUp(this, *b, event->modifiers(), pos.x(), pos.y());
    }
}

} // namespace ui
