// Drawing operations on a picture, with hard pixel edges and no blending, within a clip box.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <span>
#include <vector>

namespace ui {

// Draws into a 32-bit picture that outlives it; every operation uses the colours and font set
// just before it, their alpha ignored. Right and bottom rectangle edges are excluded, as pixel
// arithmetic expects. Only pixels inside the clip box and on the picture are written, whatever
// the coordinates.
//
// Shapes are filled row by row straight into the picture's scan lines: QPainter gives the same
// pixels but takes five times as long over a whole board.
class Canvas {
  public:
    explicit Canvas(QImage& picture) : picture_(&picture) {}

    QColor brushColor = Qt::white;
    QColor penColor = Qt::black;
    QFont font;
    QColor fontColor = Qt::black;

    // An empty box lets every operation reach the whole picture.
    void setClip(const QRect& box) { clip_ = box; }
    // How many operations were called: whoever keeps what it drew can tell whether anything else
    // drew on the picture since.
    unsigned long long drawings() const { return drawings_; }

    // Fills x1 <= px < x2, y1 <= py < y2 in the brush colour.
    void fillRect(int x1, int y1, int x2, int y2);
    // Fills the same pixels and outlines them one pixel wide in the pen colour.
    void rectangle(int x1, int y1, int x2, int y2);
    // Fills a convex polygon: exactly the pixels inside or on it, pixel centres at whole
    // coordinates. Its outline, one pixel wide in the pen colour, is every pixel of it with a
    // left, right, upper or lower neighbour outside it. Of a polygon that is not convex each row
    // is filled between its outermost crossings; no points, nothing; one point, one pixel.
    void polygon(std::span<const QPoint> points);
    // Writes `text` with its top-left corner at (x, y), aliased, on a background filled in the
    // brush colour: every pixel the font covers at all is written in the font colour.
    void textOut(int x, int y, const QString& text);
    // Draws `image`, a Format_ARGB32 picture whose every pixel is opaque or transparent, with
    // its top-left corner at (x, y); transparent pixels leave the picture alone.
    void draw(int x, int y, const QImage& image);

    // Pixels xa..xb of row y, of a polygon's rows.
    struct Span {
        int y, xa, xb;
    };

  private:
    // A text as the font renders it: its background box, and its glyph pixels as a mask placed
    // relative to the box's top-left corner.
    struct Glyphs {
        QFont font;
        QString text;
        QSize box;
        QPoint offset;
        QImage mask;
    };
    const Glyphs& glyphs(const QString& text);
    // The picture's rows and the part of it an operation may write, found once per operation.
    struct Target;
    Target target();

    QImage* picture_;
    QRect clip_;
    unsigned long long drawings_ = 0;
    std::vector<Span> rows_; // a polygon's rows, kept between calls to spare allocations
    std::vector<Glyphs> texts_;
};

} // namespace ui
