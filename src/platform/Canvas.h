// Drawing operations on a retained bitmap, with hard pixel edges and no blending.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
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

    // One drawing of a pass: which pixels it wrote and with what follows from these alone,
    // unless it blends with what lay beneath.
    struct Zeichnung {
        int art = 0;
        QRect bereich;                       // every pixel it may have written, within the bitmap
        std::array<std::int64_t, 6> werte{}; // coordinates, colours, a text's or picture's identity
        std::uint32_t punkteAb = 0;          // its corners in the pass's list, if it has any
        std::uint32_t punkte = 0;
        bool mischt = false; // what it wrote depends on the pixels beneath
        bool deckt = false;  // it wrote every pixel of `bereich`, whatever lay there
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
};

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

    // Pixels xa..xb of row y.
    struct Lauf {
        int y, xa, xb;
    };
    // A text as the font renders it, kept so that writing it again needs no painter.
    struct Schriftzug {
        std::uint64_t nummer = 0; // tells it apart from every other one made
        QFont font;
        QString text;
        int breite = 0, hoehe = 0; // of the background box
        bool scharf = true;        // every glyph pixel fully covered or not at all
        int oben = 0, unten = 0;   // rows oben .. unten - 1 of the box hold every glyph pixel
        std::vector<Lauf> laeufe;  // glyph pixels, relative to the box's top-left corner
        QRect umriss;              // the box and every glyph pixel, relative to the same corner
    };

    const Schriftzug& schriftzug(const QString& text);

    std::function<QImage&()> ziel_;
    std::function<Bitmap&()> flaeche_;
    std::vector<Lauf> zeilen_; // a polygon's rows, kept between calls to spare allocations
    std::vector<Schriftzug> schriftzuege_;
    std::uint64_t schriftzugNummer_ = 0;
};

} // namespace ui
