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

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace ui {

// Draws into the bitmap that `ziel` yields, a plain image or a Bitmap; every operation uses the
// colours and font set just before it. Right and bottom rectangle edges are excluded, as pixel
// arithmetic expects. Every operation clips at the bitmap's edges, whatever its coordinates.
//
// Shapes in opaque colours on a bitmap of 32-bit pixels are written straight into its scan
// lines, row by row; anything else goes through a painter, covering the same pixels.
class Canvas {
  public:
    explicit Canvas(std::function<QImage&()> ziel) : ziel_(std::move(ziel)) {}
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
    // brush colour.
    void textOut(int x, int y, const QString& text);
    // Draws `bild` with its top-left corner at (x, y); transparent pixels leave the bitmap alone.
    void draw(int x, int y, const QImage& bild);

  private:
    // The bitmap to draw on, and the Bitmap it belongs to, if any, whose rows must get their
    // pixels before anything is written to them.
    struct Ziel {
        QImage& bild;
        Bitmap* flaeche;
        // Rows ya .. yb - 1, as far as they lie on the bitmap, are about to be written.
        void brauche(std::int64_t ya, std::int64_t yb) const;
        // A drawing that may write the pixels of `z.bereich`, for the Bitmap's pass.
        void notiere(Bitmap::Zeichnung z, std::span<const QPoint> punkte = {}) const;
    };
    Ziel ziel();

    std::function<QImage&()> ziel_;
    std::function<Bitmap&()> flaeche_;
    std::vector<detail::Lauf> zeilen_; // a polygon's rows, kept between calls to spare allocations
    detail::Schriftzuege schriftzuege_;
};

} // namespace ui
