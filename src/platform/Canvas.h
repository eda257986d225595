// Drawing operations on a retained bitmap, with hard pixel edges and no blending.
#pragma once

#include "platform/Bitmap.h"
#include "platform/GlyphRuns.h"
#include "platform/Scanlines.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace ui {

// Draws into the Bitmap that `ziel` yields; every operation uses the colours and font set just
// before it, their alpha ignored. Right and bottom rectangle edges are excluded, as pixel
// arithmetic expects. Every operation clips at the bitmap's edges, whatever its coordinates.
//
// Every operation writes straight into the bitmap's scan lines, row by row, so that each pixel
// it writes follows from its parameters alone, which the Bitmap's record of drawings relies on.
class Canvas {
  public:
    explicit Canvas(std::function<Bitmap&()> ziel) : flaeche_(std::move(ziel)) {}

    QColor brushColor = Qt::white;
    QColor penColor = Qt::black;
    QFont font;
    QColor fontColor = Qt::black;

    // Fills x1 <= px < x2, y1 <= py < y2 in the brush colour.
    void fillRect(int x1, int y1, int x2, int y2);
    // Fills the same pixels and outlines them one pixel wide in the pen colour.
    void rectangle(int x1, int y1, int x2, int y2);
    // Fills a convex polygon: exactly the pixels inside or on it, pixel centres at whole
    // coordinates. Its outline, one pixel wide in the pen colour, is every pixel of it with a
    // left, right, upper or lower neighbour outside it. Of a polygon that is not convex each row
    // is filled between its outermost crossings; no points, nothing; one point, one pixel.
    void polygon(std::span<const QPoint> punkte);
    // Writes `text` with its top-left corner at (x, y), aliased, on a background filled in the
    // brush colour: every pixel the font covers at all is written in the font colour.
    void textOut(int x, int y, const QString& text);
    // Draws `bild`, a Format_ARGB32 picture whose every pixel is opaque or transparent, with its
    // top-left corner at (x, y); transparent pixels leave the bitmap alone.
    void draw(int x, int y, const QImage& bild);

  private:
    std::function<Bitmap&()> flaeche_;
    std::vector<detail::Lauf> zeilen_; // a polygon's rows, kept between calls to spare allocations
    detail::Schriftzuege schriftzuege_;
};

} // namespace ui
