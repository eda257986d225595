// An image control that shows a retained picture, and hands on the mouse buttons' presses and
// releases; only a left press holds the pointer.
#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class QWindow;

namespace ui {

enum class MouseButton { Left, Right, Middle };

using MouseHandler =
    std::function<void(QObject* sender, MouseButton, Qt::KeyboardModifiers, int x, int y)>;

// Shows the top-left part of its picture at its own size, unscaled, and the window colour beyond
// it. The picture is made white on the first drawing, at the control's size then, and keeps
// that size. Whoever draws on it says which part changed with update().
//
// A left press on any control of the window holds the pointer until the left button is released:
// every press and release of that time goes to that control, wherever the pointer is (Qt's own
// grab). Right and middle presses hold nothing: their presses and releases, and a left press
// while they are down, go to the control under the pointer.
class Image : public QWidget {
  public:
    explicit Image(QWidget* parent);

    Canvas& canvas();
    const QImage& bitmap() const { return picture_; }

    MouseHandler onMouseDown;
    MouseHandler onMouseUp;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool route(QMouseEvent* event);

    QImage picture_;
    Canvas canvas_{picture_};
    QPointer<QWindow> window_; // whose presses and releases are routed
    bool resending_ = false;
};

} // namespace ui
