// An image control with a retained bitmap that paints itself, and pointer holding.
#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace ui {

enum class MouseButton { Left, Right, Middle };

using MouseHandler =
    std::function<void(QObject* sender, MouseButton, Qt::KeyboardModifiers, int x, int y)>;

// Shows the top-left part of its bitmap at its own size, unscaled. The bitmap is created on the
// first drawing, at the control's size then, and keeps that size.
//
// From a left press on the control until the left button is released the control holds the
// pointer: every press and release reaches it, wherever the pointer is. Otherwise presses and
// releases count only over the control. (Qt grabs the pointer for any button, so releases
// elsewhere are dropped here unless the left button holds it.)
class Image : public QWidget {
  public:
    explicit Image(QWidget* parent);

    Canvas& canvas() { return canvas_; }
    const QImage& bitmap() const { return bitmap_; }
    bool holdsPointer() const { return haelt_; }

    MouseHandler onMouseDown;
    MouseHandler onMouseUp;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QImage& zeichenflaeche();
    void druecken(QMouseEvent* event);
    void vergissVerlorenesHalten(const QMouseEvent* event);

    QImage bitmap_;
    Canvas canvas_;
    bool haelt_ = false;
    Qt::MouseButtons gedrueckt_; // presses delivered and not yet released
};

} // namespace ui
