// A bitmap whose rows get their pixels only when drawn on, and which tells what a pass of
// drawings changed.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <vector>

class QPainter;

namespace ui {

// A 32-bit bitmap whose rows get their pixels only once something is drawn on them. Below those
// rows every row holds one colour, and its memory, fresh from the allocator, stays untouched: a
// bitmap larger than what is drawn on it costs only the part drawn on.
//
// It also tells which part of it a pass of drawings changed: it keeps a copy of the part that
// drawings wrote, as it was at the end of the pass before, and compares the bitmap with it tile
// by tile. A pass that repaints everything writes most pixels several times (a clear, the
// shapes, what lies on them), so only the finished bitmap tells what changed.
class Bitmap {
  public:
    Bitmap() = default;
    // Every row in `farbe`, an opaque colour.
    Bitmap(int breite, int hoehe, QColor farbe);

    bool isNull() const { return bild_.isNull(); }
    // Rows from fertig() on hold no pixels yet; rest() is the colour they stand for.
    QImage& bild() { return bild_; }
    int fertig() const { return fertig_; }
    QColor rest() const { return QColor::fromRgba(rest_); }

    // Gives rows 0 .. bis - 1 their pixels.
    void zeilen(int bis);
    // Every row from `ab` down that has no pixels yet stands for `farbe`, an opaque colour, from
    // now on; the rows that have pixels are left to the caller.
    void fuelleAb(int ab, QColor farbe);
    // The bitmap with every row's pixels.
    const QImage& ganz();
    // Paints the part `bereich` of the bitmap at the same place, the rows without pixels in
    // their colour.
    void zeige(QPainter& p, const QRect& bereich) const;

    // A drawing of the current pass is about to write pixels of `bereich` in the rows that have
    // pixels; the rows without change only through fuelleAb().
    void beschrieben(const QRect& bereich);
    // Ends the current pass. Returns the part of the bitmap whose pixels differ from those at
    // the end of the pass before; empty when the pass left every pixel as it was.
    QRegion durchgang();

  private:
    QImage bild_;
    int fertig_ = 0;
    QRgb rest_ = 0;

    // As at the end of the pass before: a copy of the part of the bitmap drawn on until then,
    // the rows that had pixels and the colour of the others.
    QRect kopieBereich_;
    QImage kopie_;
    int kopieFertig_ = 0;
    QRgb kopieRest_ = 0;
    QRect umriss_; // drawn on during the current pass

    // The changed pixels' bounds in each tile of the band of tiles being compared.
    std::vector<QRect> band_;
    class Sammlung;
    // Compares the part `bereich` of what the copy holds, and brings the copy up to date there.
    void vergleiche(const QRect& bereich, Sammlung& s);
    // Makes the copy hold `bereich` too, which holds what it held; the bitmap there is as at
    // the end of the pass before, since nothing has been drawn on it since.
    void erweitereKopie(const QRect& bereich);
};

} // namespace ui
