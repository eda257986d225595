// Drawing operations on a retained bitmap, with hard pixel edges and no blending.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>
#include <span>

namespace ui {

// Draws into the bitmap that `ziel` yields; every operation uses the colours and font set
// just before it. Right and bottom rectangle edges are excluded, as pixel arithmetic expects.
class Canvas {
  public:
    explicit Canvas(std::function<QImage&()> ziel) : ziel_(std::move(ziel)) {}

    QColor brushColor = Qt::white;
    QColor penColor = Qt::black;
    QFont font;
    QColor fontColor = Qt::black;

    // Fills x1 <= px < x2, y1 <= py < y2 in the brush colour.
    void fillRect(int x1, int y1, int x2, int y2);
    // Fills the same pixels and outlines them one pixel wide in the pen colour.
    void rectangle(int x1, int y1, int x2, int y2);
    // Fills the closed polygon and outlines it: exactly the pixels inside or on it.
    void polygon(std::span<const QPoint> punkte);
    // Writes `text` with its top-left corner at (x, y), aliased, on a background filled in the
    // brush colour.
    void textOut(int x, int y, const QString& text);
    // Draws `bild` with its top-left corner at (x, y); transparent pixels leave the bitmap alone.
    void draw(int x, int y, const QImage& bild);

  private:
    std::function<QImage&()> ziel_;
};

} // namespace ui
