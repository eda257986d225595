// Writing runs of pixels into a bitmap's scan lines, and the rows of a convex polygon.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace ui::detail {

// Pixels xa..xb of row y.
struct Lauf {
    int y, xa, xb;
};

// Hard edges only: antialiasing would blend shapes into their neighbours.
void hart(QPainter& p);
// Formats with one 32-bit word per pixel, in which an opaque colour is stored as its ARGB value.
bool wortweise(QImage::Format f);

// A colour as the painter takes it and as a pixel word holds it.
struct Farbe {
    explicit Farbe(const QColor& c) : farbe(c), wort(c.rgba()) {}
    QColor farbe;
    quint32 wort;
};

// Whether an operation with these colours writes straight into the scan lines: then every
// pixel it writes gets a value that follows from its parameters alone.
bool direkt(const QImage& bild, std::initializer_list<QColor> farben);

// Pixels xa <= px < xb, ya <= py < yb as far as they lie on the bitmap.
QRect aufDemBild(std::int64_t xa, std::int64_t ya, std::int64_t xb, std::int64_t yb,
                 const QImage& bild);

// Writes runs of pixels, clipped at the bitmap's edges: straight into the scan lines when every
// colour of the operation is opaque and a pixel is a word, else through one painter.
class Schreiber {
  public:
    Schreiber(QImage& bild, std::initializer_list<QColor> farben);

    int hoehe() const { return hoehe_; }

    // Pixels xa..xb of row y; empty when xa > xb.
    void lauf(std::int64_t y, std::int64_t xa, std::int64_t xb, const Farbe& farbe);
    // Copies the opaque pixels of `quelle`, whose every pixel is opaque or transparent, with its
    // top-left corner at (x, y).
    void maske(int x, int y, const QImage& quelle);

  private:
    int breite_;
    int hoehe_;
    bool direkt_ = false;
    uchar* bits_ = nullptr;
    qsizetype proZeile_ = 0;
    std::optional<QPainter> maler_;
};

// Every pixel either opaque or transparent, in a format whose pixels are words or index a
// colour table.
bool hartMaskiert(const QImage& bild);

// Rows ya..yb of a polygon, each from its leftmost to its rightmost crossing with the outline,
// into `zeilen` (one entry a row, xa > xb where the row holds none of it).
void vieleckZeilen(std::span<const QPoint> punkte, int ya, int yb, std::vector<Lauf>& zeilen);
// Fills the rows found above and, when `umrandet`, outlines them: every pixel with a left, right,
// upper or lower neighbour outside them.
void fuelleVieleck(Schreiber& s, const std::vector<Lauf>& zeilen, int ya, int yb,
                   const Farbe& pinsel, const Farbe& stift, bool umrandet);

} // namespace ui::detail
