// Drawing operations on a retained bitmap, with hard pixel edges and no blending.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QPainter;

namespace ui {

// A 32-bit bitmap whose rows get their pixels only once something is drawn on them. Below those
// rows every row holds one colour, and its memory, fresh from the allocator, stays untouched: a
// bitmap larger than what is drawn on it costs only the part drawn on.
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

  private:
    QImage bild_;
    int fertig_ = 0;
    QRgb rest_ = 0;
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
    };
    Ziel ziel();

    // Pixels xa..xb of row y.
    struct Lauf {
        int y, xa, xb;
    };
    // A text as the font renders it, kept so that writing it again needs no painter.
    struct Schriftzug {
        QFont font;
        QString text;
        int breite = 0, hoehe = 0; // of the background box
        bool scharf = true;        // every glyph pixel fully covered or not at all
        int oben = 0, unten = 0;   // rows oben .. unten - 1 of the box hold every glyph pixel
        std::vector<Lauf> laeufe;  // glyph pixels, relative to the box's top-left corner
    };

    const Schriftzug& schriftzug(const QString& text);

    std::function<QImage&()> ziel_;
    std::function<Bitmap&()> flaeche_;
    std::vector<Lauf> zeilen_; // a polygon's rows, kept between calls to spare allocations
    std::vector<Schriftzug> schriftzuege_;
};

} // namespace ui
