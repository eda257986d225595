// An image control with a retained bitmap and pointer holding.
#include "platform/Image.h"

#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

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
QPoint pixel(QPointF p) {
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

} // namespace

Image::Image(QWidget* parent)
    : QWidget(parent), canvas_([this]() -> Bitmap& { return zeichenflaeche(); }) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Bitmap& Image::zeichenflaeche() {
    if (flaeche_.isNull()) {
        flaeche_ = Bitmap(std::max(width(), 1), std::max(height(), 1), Qt::white);
    }
    // The drawings made until the event loop is back form one pass; then the bitmap knows what
    // the pass changed, and only that is shown anew.
    if (!neuZeigen_) {
        neuZeigen_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                neuZeigen_ = false;
                update(flaeche_.durchgang());
            },
            Qt::QueuedConnection);
    }
    return flaeche_;
}

void Image::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Pixel for pixel, never smoothed, so the board stays crisp at any screen scale.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Each pixel once: from the bitmap where it reaches, in the window colour beyond it.
    const QRect bild = flaeche_.isNull() ? QRect() : flaeche_.bild().rect();
    for (const QRect& r : event->region()) {
        flaeche_.zeige(p, r);
        if (!bild.contains(r)) {
            for (const QRect& rest : QRegion(r).subtracted(bild)) {
                p.fillRect(rest, palette().window());
            }
        }
    }
}

void Image::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window handle exists once the window is shown; it may be a new one after reparenting.
    QWindow* w = window()->windowHandle();
    if (w != fenster_) {
        if (fenster_) {
            fenster_->removeEventFilter(this);
        }
        fenster_ = w;
        if (w) {
            w->installEventFilter(this);
        }
    }
}

bool Image::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fenster_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            fensterEreignis(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseMove:
            vergissVerlorenesHalten(static_cast<QMouseEvent*>(event));
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Image::fensterEreignis(QMouseEvent* event) {
    gesehen_ =
        Ereignis{event->type(), event->button(), event->timestamp(), event->globalPosition()};
    vergissVerlorenesHalten(event);
    if (!knopf(event->button())) {
        return;
    }
    // The window's coordinates are its top-level widget's.
    QWidget* w = window();
    const bool darueber = isEnabled() && w->childAt(pixel(event->position())) == this;
    if (!haelt_ && !(darueber && !andererHaelt_)) {
        // Not ours. A left press here makes its control hold the pointer.
        if (event->button() == Qt::LeftButton) {
            andererHaelt_ = event->type() != QEvent::MouseButtonRelease;
        }
        return;
    }
    const QPointF pos = mapFrom(w, event->position());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        druecken(event, pos);
        break;
    case QEvent::MouseButtonDblClick:
        doppelt(event, pos);
        break;
    default:
        loslassen(event, pos);
        break;
    }
}

bool Image::vomFenster(const QMouseEvent* event) const {
    // Qt's copy for this control of the window event just seen keeps its type, button, time
    // and screen position.
    return fenster_ && event->type() == gesehen_.typ && event->button() == gesehen_.knopf &&
           event->timestamp() == gesehen_.zeit && event->globalPosition() == gesehen_.global;
}

void Image::vergissVerlorenesHalten(const QMouseEvent* event) {
    // A left release that went elsewhere (another window took the pointer) must not leave the
    // pointer held: every event says which buttons are down.
    if (!(event->buttons() & Qt::LeftButton) && event->button() != Qt::LeftButton) {
        haelt_ = false;
        andererHaelt_ = false;
    }
}

void Image::druecken(const QMouseEvent* event, QPointF position) {
    vergissVerlorenesHalten(event);
    const auto b = knopf(event->button());
    const QPoint pos = pixel(position);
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

void Image::doppelt(const QMouseEvent* event, QPointF pos) {
    // The second press of a double click may come as a double click alone (xcb does this) or
    // as a press followed by a double click (some platforms and synthetic input): count it once.
    if (!(gedrueckt_ & event->button())) {
        druecken(event, pos);
    }
}

void Image::loslassen(const QMouseEvent* event, QPointF position) {
    vergissVerlorenesHalten(event);
    const auto b = knopf(event->button());
    const QPoint pos = pixel(position);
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

// Events sent to the control itself count unless they are Qt's copies of window events already
// decided on above; sent directly (not through the window), they count as they come.
void Image::mousePressEvent(QMouseEvent* event) {
    if (!vomFenster(event)) {
        druecken(event, event->position());
    }
}

void Image::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!vomFenster(event)) {
        doppelt(event, event->position());
    }
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
    if (!vomFenster(event)) {
        loslassen(event, event->position());
    }
}

} // namespace ui
