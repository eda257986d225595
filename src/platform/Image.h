// An image control with a retained bitmap that paints itself, and pointer holding.
#pragma once

#include "platform/Canvas.h"

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace ui {

enum class MouseButton { Left, Right, Middle };

using MouseHandler =
    std::function<void(QObject* sender, MouseButton, Qt::KeyboardModifiers, int x, int y)>;

// Shows the top-left part of its bitmap at its own size, unscaled. The bitmap is created on the
// first drawing, at the control's size then, white, and keeps that size; its rows never drawn on
// cost no memory.
//
// From a left press on the control until the left button is released the control holds the
// pointer: every press and release reaches it, wherever the pointer is. Otherwise a press or
// release reaches it when it happens over the control, unless another control of the window holds
// the pointer with the left button (a left press elsewhere in the window, until its release).
//
// Qt sends every pointer event to the widget that got the first press for as long as any button
// is down, so the control watches its window's events itself and takes the ones it is due before
// Qt routes them; Qt still routes them as it always does, so the other controls see no change.
class Image : public QWidget {
  public:
    explicit Image(QWidget* parent);

    Canvas& canvas() { return canvas_; }
    // Gives every row of the bitmap its pixels, hence not const.
    const QImage& bitmap() { return flaeche_.ganz(); }

    MouseHandler onMouseDown;
    MouseHandler onMouseUp;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Bitmap& zeichenflaeche();
    void fensterEreignis(QMouseEvent* event);
    bool vomFenster(const QMouseEvent* event) const;
    void druecken(const QMouseEvent* event, QPointF position);
    void doppelt(const QMouseEvent* event, QPointF pos);
    void loslassen(const QMouseEvent* event, QPointF position);
    void vergissVerlorenesHalten(const QMouseEvent* event);

    Bitmap flaeche_;
    Canvas canvas_;
    QPointer<QWindow> fenster_; // the window whose pointer events are watched
    struct Ereignis {
        QEvent::Type typ = QEvent::None;
        Qt::MouseButton knopf = Qt::NoButton;
        quint64 zeit = 0;
        QPointF global;
    };
    Ereignis gesehen_;       // the last press or release the window received
    bool neuZeigen_ = false; // a pass of drawings is under way
    bool haelt_ = false;
    bool andererHaelt_ = false;  // another control holds the pointer with the left button
    Qt::MouseButtons gedrueckt_; // presses delivered and not yet released
};

} // namespace ui
