// Writing runs of pixels into a bitmap's scan lines, and the rows of a convex polygon.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <span>
#include <vector>

namespace ui::detail {

// Pixels xa..xb of row y.
struct Lauf {
    int y, xa, xb;
};

// Pixels xa <= px < xb, ya <= py < yb as far as they lie on the bitmap.
QRect aufDemBild(std::int64_t xa, std::int64_t ya, std::int64_t xb, std::int64_t yb,
                 const QImage& bild);

// Writes runs of pixels straight into the scan lines of a bitmap of 32-bit pixels, clipped at
// its edges.
class Schreiber {
  public:
    explicit Schreiber(QImage& bild);

    int hoehe() const { return hoehe_; }

    // Pixels xa..xb of row y in `farbe`, an opaque colour; empty when xa > xb.
    void lauf(std::int64_t y, std::int64_t xa, std::int64_t xb, QRgb farbe);
    // Copies the opaque pixels of `quelle`, a Format_ARGB32 picture whose every pixel is opaque
    // or transparent, with its top-left corner at (x, y).
    void maske(int x, int y, const QImage& quelle);

  private:
    int breite_;
    int hoehe_;
    uchar* bits_;
    qsizetype proZeile_;
};

// Rows ya..yb of a polygon, each from its leftmost to its rightmost crossing with the outline,
// into `zeilen` (one entry a row, xa > xb where the row holds none of it).
void vieleckZeilen(std::span<const QPoint> punkte, int ya, int yb, std::vector<Lauf>& zeilen);
// Fills the rows found above and, when `umrandet`, outlines them: every pixel with a left, right,
// upper or lower neighbour outside them.
void fuelleVieleck(Schreiber& s, const std::vector<Lauf>& zeilen, int ya, int yb, QRgb pinsel,
                   QRgb stift, bool umrandet);

} // namespace ui::detail
