// A bitmap whose rows get their pixels only when drawn on, and which tells what a pass of
// drawings changed.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <variant>
#include <vector>

class QPainter;

namespace ui {

// A 32-bit bitmap whose rows get their pixels only once something is drawn on them. Below those
// rows every row holds one colour, and its memory, fresh from the allocator, stays untouched: a
// bitmap larger than what is drawn on it costs only the part drawn on.
//
// It also tells which part of it a pass of drawings changed. A pass that repaints everything
// writes most pixels several times (a clear, the shapes, what lies on them), so comparing pixels
// while writing would see every one change. Instead the bitmap notes what each drawing of a pass
// was, not its pixels, and compares that with the pass before: a drawing that writes fixed
// values, made again with the same parameters and in the same order relative to the others,
// writes the same pixels again.
class Bitmap {
  public:
    Bitmap() = default;
    // Every row in `farbe`, its alpha ignored.
    Bitmap(int breite, int hoehe, QColor farbe);

    bool isNull() const { return bild_.isNull(); }
    // Rows from fertig() on hold no pixels yet; rest() is the colour they stand for.
    QImage& bild() { return bild_; }
    int fertig() const { return fertig_; }
    QColor rest() const { return QColor::fromRgba(rest_); }

    // Gives rows 0 .. bis - 1 their pixels.
    void zeilen(int bis);
    // Every row from `ab` down that has no pixels yet stands for `farbe`, its alpha ignored, from
    // now on; the rows that have pixels are left to the caller.
    void fuelleAb(int ab, QColor farbe);
    // The bitmap with every row's pixels.
    const QImage& ganz();
    // Paints the part `bereich` of the bitmap at the same place, the rows without pixels in
    // their colour.
    void zeige(QPainter& p, const QRect& bereich) const;

    // The kinds of drawing, each with what decides the pixels it writes, besides the corners
    // of a polygon, which the pass keeps in a list of its own.
    struct Flaeche {
        int x1, y1, x2, y2;
        QRgb farbe;
        bool operator==(const Flaeche&) const = default;
    };
    struct Rechteck {
        int x1, y1, x2, y2;
        QRgb pinsel, stift;
        bool operator==(const Rechteck&) const = default;
    };
    struct Vieleck {
        QRgb pinsel, stift;
        bool operator==(const Vieleck&) const = default;
    };
    struct Text {
        int x, y;
        std::uint64_t schriftzug; // tells the text and its font apart from every other one
        QRgb grund, schrift;
        bool operator==(const Text&) const = default;
    };
    struct Bild {
        int x, y;
        qint64 bild; // the picture's cache key
        bool operator==(const Bild&) const = default;
    };

    // One drawing of a pass: which pixels it wrote, and with what; these alone decide them.
    struct Zeichnung {
        std::variant<Flaeche, Rechteck, Vieleck, Text, Bild> was;
        QRect bereich;              // every pixel it may have written, within the bitmap
        bool deckt = false;         // it wrote every pixel of `bereich`
        std::uint32_t punkteAb = 0; // its corners in the pass's list, if it has any
        std::uint32_t punkte = 0;
    };
    // Notes a drawing of the current pass, with the corners of a polygon.
    void notiere(Zeichnung z, std::span<const QPoint> punkte = {});
    // Ends the current pass. Returns the part of the bitmap whose pixels may differ from those
    // at the end of the pass before; empty when the pass drew the same.
    QRegion durchgang();

  private:
    QImage bild_;
    int fertig_ = 0;
    QRgb rest_ = 0;
    // The drawings of the pass before and of the current one, kept between passes to spare
    // allocations.
    std::vector<Zeichnung> vorige_, jetzige_;
    std::vector<QPoint> vorigePunkte_, jetzigePunkte_;
    QRect vorigeUmriss_, jetzigeUmriss_; // of each pass's drawings
    bool uebergelaufen_ = false;         // the current pass drew more than is kept
    static constexpr std::size_t Hoechstzahl = 1 << 16;
    // Forgets the current pass's drawings that lie wholly within `bereich`.
    void verdecke(const QRect& bereich);
    // Whether drawing i of the pass before and drawing j of the current one wrote the same.
    bool gleich(std::size_t i, std::size_t j) const;
    // After a difference at i and j: how many drawings of each pass to skip until both go on
    // alike, looking a few ahead; one of each if they never do.
    std::pair<std::size_t, std::size_t> weiterNach(std::size_t i, std::size_t j) const;
};

} // namespace ui
