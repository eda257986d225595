// The drawing layer on its own: shapes against the rule "inside or on the outline", texts and
// pictures against Qt's own rendering, on small pictures with everything clipped at their edges
// and at a clip box.
#include "platform/Canvas.h"
#include "platform/Controls.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Several cases depend on these sizes through plain numbers as well as through the names: the
// steep sliver, for instance, ends in row 47, the last one. With other sizes such cases would be
// clipped differently or miss the edge.
constexpr int W = 64;
constexpr int H = 48;
// The three colours differ from one another, so a pixel left alone, one filled and one outlined
// can be told apart by value.
const QRgb Grund = qRgb(1, 2, 3);
const QRgb Fuellung = qRgb(10, 200, 30);
const QRgb Rand = qRgb(250, 5, 90);

// A canvas over its own picture, cleared to a colour no shape uses.
struct Leinwand {
    // Must stay declared before the canvas: members are initialised in declaration order, and the
    // canvas is built on this picture. The tests read back from here what the canvas drew.
    QImage flaeche = [] {
        QImage b(W, H, QImage::Format_RGB32);
        b.fill(QColor(Grund));
        return b;
    }();
    ui::Canvas canvas{flaeche};
    const QImage& bild() const { return flaeche; }
};

// Lists the pixels that differ from `soll`; empty when all match.
template <class Soll> std::string vergleiche(const QImage& ist, Soll soll) {
    std::ostringstream s;
    int anzahl = 0;
    for (int y = 0; y < ist.height(); ++y) {
        for (int x = 0; x < ist.width(); ++x) {
            // The mask drops the alpha byte, so only red, green and blue are compared, whatever
            // alpha the two sides carry.
            const QRgb a = ist.pixel(x, y) & 0xFFFFFFu;
            const QRgb b = soll(x, y) & 0xFFFFFFu;
            // The count goes up for each differing pixel, but only the first six are listed; the
            // total still appears in front of the list.
            if (a != b && ++anzahl <= 6) {
                // The stream stays hexadecimal until told otherwise, so it is set back here; the
                // coordinates of the next pixel would otherwise come out in hex.
                s << " (" << x << ',' << y << ") is " << std::hex << a << " not " << b << std::dec
                  << ';';
            }
        }
    }
    return anzahl == 0 ? std::string() : std::to_string(anzahl) + " pixels differ:" + s.str();
}

// ---- Polygons.

// Inside or on a convex polygon: on no side strictly outside any edge, and within the box of
// its corners (which settles degenerate polygons, whose every edge is on one line). Products
// in long double, exact for the differences of any two ints.
bool drinnen(const std::vector<QPoint>& p, int x, int y) {
    // Which sides of the edges the point was seen on. Only a mix of both puts it outside, so the
    // corners may run either way round. The rule holds for convex polygons only.
    bool links = false;
    bool rechts = false;
    // Reads the first corner, so the list must not be empty; the polygon without points has a test
    // of its own that does not come through here.
    long double xmin = p[0].x(), xmax = p[0].x(), ymin = p[0].y(), ymax = p[0].y();
    for (std::size_t k = 0; k < p.size(); ++k) {
        const QPoint a = p[k];
        // The remainder closes the outline from the last corner to the first. A single point gives
        // one edge from itself to itself, whose product is 0 everywhere, so the box alone decides.
        const QPoint b = p[(k + 1) % p.size()];
        // Each corner is converted before the subtraction, since INT_MAX - INT_MIN would overflow
        // an int. For the segment (2,2)-(32,22), pixel (5,4) gives 30*2 - 20*3 = 0 and lies on it;
        // pixel (4,3) gives -10 on the way there and +10 on the way back, so it is outside.
        const long double kreuz =
            (static_cast<long double>(b.x()) - a.x()) * (static_cast<long double>(y) - a.y()) -
            (static_cast<long double>(b.y()) - a.y()) * (static_cast<long double>(x) - a.x());
        links = links || kreuz > 0;
        rechts = rechts || kreuz < 0;
        xmin = std::min<long double>(xmin, a.x());
        xmax = std::max<long double>(xmax, a.x());
        ymin = std::min<long double>(ymin, a.y());
        ymax = std::max<long double>(ymax, a.y());
    }
    return !(links && rechts) && x >= xmin && x <= xmax && y >= ymin && y <= ymax;
}

// The outline: pixels of the shape with a left, right, upper or lower neighbour outside it.
QRgb polygonSoll(const std::vector<QPoint>& p, int x, int y) {
    if (!drinnen(p, x, y)) {
        return Grund;
    }
    // The neighbours are judged by the shape, not by the bitmap: where a polygon runs on past the
    // bitmap's edge, the edge gets no outline. In the quadrilateral clipped all round, (0,20) is
    // plain filling because (-1,20) is inside too. Diagonal neighbours do not count.
    const bool rand = !drinnen(p, x - 1, y) || !drinnen(p, x + 1, y) || !drinnen(p, x, y - 1) ||
                      !drinnen(p, x, y + 1);
    return rand ? Rand : Fuellung;
}

// An octagon in a box of 29 x 29 pixels around (x, y), from -14 to +14. Each slanted corner leaves
// out 6+5+4+3+2+1 = 21 pixels, which gives the 29 * 29 - 4 * 21 = 757 of the cases that lie wholly
// on the bitmap.
std::vector<QPoint> achteck(int x, int y) {
    return {{x - 8, y - 14}, {x + 8, y - 14}, {x + 14, y - 8}, {x + 14, y + 8},
            {x + 8, y + 14}, {x - 8, y + 14}, {x - 14, y + 8}, {x - 14, y - 8}};
}

std::vector<QPoint> rueckwaerts(std::vector<QPoint> p) {
    std::reverse(p.begin(), p.end());
    return p;
}

struct Polygonfall {
    // Becomes part of the test's name, so it must be unique within the list and use only letters,
    // digits and underscores.
    const char* name;
    std::vector<QPoint> punkte;
    int mindestens; // pixels of the shape on the bitmap, so that no case passes by drawing nothing
    friend std::ostream& operator<<(std::ostream& o, const Polygonfall& f) { return o << f.name; }
};

// The last number of each case is a lower bound, not always the exact count. The octagon at the
// top edge has its centre at row -13, so rows 0 and 1 remain, with 19 and 17 pixels, and 17 is
// asked for. The segment with slope two thirds meets a pixel centre at every third column from 2
// to 32, which makes exactly 11.
const std::vector<Polygonfall>& polygonfaelle() {
    static const std::vector<Polygonfall> faelle{
        {"octagon_inside", achteck(22, 22), 29 * 29 - 4 * 21},
        {"octagon_other_centre", achteck(37, 19), 29 * 29 - 4 * 21},
        {"octagon_counter_clockwise", rueckwaerts(achteck(30, 25)), 29 * 29 - 4 * 21},
        {"octagon_clipped_top_left", achteck(3, 5), 100},
        {"octagon_clipped_bottom_right", achteck(W - 4, H - 2), 100},
        {"octagon_clipped_at_top_edge", achteck(W / 2, -13), 17},
        {"octagon_off_bitmap", achteck(-20, 10), 0},
        {"triangle_odd_slopes", {{3, 2}, {40, 13}, {11, 30}}, 200},
        {"sliver_shallow", {{0, 0}, {61, 3}, {5, 2}}, 10},
        {"sliver_steep", {{20, 0}, {23, 47}, {21, 30}}, 10},
        {"quadrilateral_clipped_all_round", {{-30, 20}, {30, -40}, {90, 20}, {30, 80}}, W * H / 2},
        {"point", {{9, 9}}, 1},
        {"segment_horizontal", {{5, 7}, {20, 7}}, 16},
        {"segment_vertical", {{6, 40}, {6, 30}}, 11},
        {"segment_slope_two_thirds", {{2, 2}, {32, 22}}, 11},
        {"three_points_on_a_line", {{1, 1}, {10, 10}, {20, 20}}, 20},
        {"huge_corners",
         {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN + 7}, {INT_MAX - 3, INT_MAX}},
         W * H / 4},
        {"huge_and_off_bitmap", {{INT_MIN, 100}, {INT_MAX, 101}, {0, INT_MAX}}, 0},
    };
    return faelle;
}

class Polygon : public testing::TestWithParam<Polygonfall> {};

TEST_P(Polygon, GenauDiePixelDrinnenOderAufDemRand) {
    const Polygonfall& f = GetParam();
    Leinwand l;
    l.canvas.brushColor = QColor(Fuellung);
    l.canvas.penColor = QColor(Rand);
    l.canvas.polygon(f.punkte);
    // Looks at the whole bitmap, so a pixel painted outside the shape fails just as a missing one
    // does.
    EXPECT_EQ(vergleiche(l.bild(), [&](int x, int y) { return polygonSoll(f.punkte, x, y); }), "");
    int flaeche = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            flaeche += drinnen(f.punkte, x, y) ? 1 : 0;
        }
    }
    // Counts by the rule, not in the drawn picture. Together with the comparison above, which ties
    // the picture to the rule, it shows that the canvas really drew at least that much.
    EXPECT_GE(flaeche, f.mindestens);
}

// With one colour for both, the outline is not to be seen: the whole shape in that colour.
TEST_P(Polygon, EineFarbeFuerFuellungUndRand) {
    const Polygonfall& f = GetParam();
    Leinwand l;
    l.canvas.brushColor = QColor(Fuellung);
    // With pen and brush alike, the expected picture needs no look at the neighbours: whether a
    // pixel is in the shape decides its colour.
    l.canvas.penColor = QColor(Fuellung);
    l.canvas.polygon(f.punkte);
    EXPECT_EQ(vergleiche(l.bild(),
                         [&](int x, int y) { return drinnen(f.punkte, x, y) ? Fuellung : Grund; }),
              "");
}

// Both tests of the suite run for every case in the list.
INSTANTIATE_TEST_SUITE_P(Leinwand, Polygon, testing::ValuesIn(polygonfaelle()),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PolygonOhnePunkte, ZeichnetNichts) {
    Leinwand l;
    l.canvas.polygon({});
    EXPECT_EQ(vergleiche(l.bild(), [](int, int) { return Grund; }), "");
}

// ---- Rectangles: right and bottom edges excluded, outlined inside.

struct Rechteckfall {
    const char* name;
    // The first corner belongs to the rectangle, the second does not. The second may also lie at
    // or before the first; then nothing is to be drawn.
    int x1, y1, x2, y2;
    friend std::ostream& operator<<(std::ostream& o, const Rechteckfall& f) { return o << f.name; }
};

class Rechteck : public testing::TestWithParam<Rechteckfall> {};

TEST_P(Rechteck, FuelltUndUmrandetOhneRechteUndUntereKante) {
    // Named, not bound: the lambdas capture the corners, which clang 14 cannot do with bindings.
    const Rechteckfall& fall = GetParam();
    const int x1 = fall.x1;
    const int y1 = fall.y1;
    const int x2 = fall.x2;
    const int y2 = fall.y2;
    // Half open in both directions: corners 7,7 and 8,8 hold the single pixel (7,7), and equal or
    // reversed corners hold none.
    const auto drin = [&](int x, int y) { return x >= x1 && x < x2 && y >= y1 && y < y2; };
    Leinwand r;
    r.canvas.brushColor = QColor(Fuellung);
    r.canvas.penColor = QColor(Rand);
    r.canvas.rectangle(x1, y1, x2, y2);
    EXPECT_EQ(vergleiche(r.bild(),
                         [&](int x, int y) {
                             if (!drin(x, y)) {
                                 return Grund;
                             }
                             // The last column and row are one before the excluded corner. Of the
                             // 2 x 2 rectangle every pixel is thus outline, while the one reaching
                             // a pixel beyond the bitmap on all sides shows only filling. The
                             // subtraction cannot overflow, because it is reached only for pixels
                             // inside, where x2 and y2 are above 0.
                             const bool rand = x == x1 || y == y1 || x == x2 - 1 || y == y2 - 1;
                             return rand ? Rand : Fuellung;
                         }),
              "")
        << "rectangle";
    Leinwand f;
    f.canvas.brushColor = QColor(Fuellung);
    // Set to a colour of its own so that an outline drawn by fillRect, which must not have one,
    // would be seen.
    f.canvas.penColor = QColor(Rand);
    f.canvas.fillRect(x1, y1, x2, y2);
    EXPECT_EQ(vergleiche(f.bild(), [&](int x, int y) { return drin(x, y) ? Fuellung : Grund; }), "")
        << "fillRect";
}

INSTANTIATE_TEST_SUITE_P(
    Leinwand, Rechteck,
    testing::Values(Rechteckfall{"inside", 4, 5, 20, 21}, Rechteckfall{"one_pixel", 7, 7, 8, 8},
                    Rechteckfall{"two_by_two", 7, 7, 9, 9},
                    Rechteckfall{"clipped_left_top", -5, -3, 6, 4},
                    Rechteckfall{"clipped_right_bottom", W - 3, H - 2, W + 10, H + 10},
                    Rechteckfall{"whole_bitmap_and_more", -1, -1, W + 1, H + 1},
                    Rechteckfall{"huge", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                    Rechteckfall{"off_bitmap", W, 0, W + 5, 5},
                    Rechteckfall{"empty", 10, 10, 10, 20},
                    Rechteckfall{"reversed", 20, 20, 10, 10}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- Texts, against the font's own rendering on the same background.

QFont schrift(const char* familie, int pixel, bool fett) {
    QFont f(QString::fromLatin1(familie));
    // A size in pixels, not points, does not vary with the screen's resolution.
    f.setPixelSize(pixel);
    f.setBold(fett);
    return f;
}

struct Textfall {
    QFont font;
    QString text;
    // The upper left corner of the text's box, not the start of its baseline.
    QPoint ecke;
    QRgb grund, farbe;
};

void schreibeSoll(QImage& bild, const Textfall& t) {
    QFont f = t.font;
    // Set before the metrics are taken, so that measuring and drawing use the same font. Smoothed
    // edges would bring in mixed colours.
    f.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics fm(f);
    QPainter p(&bild);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(f);
    p.fillRect(QRect(t.ecke.x(), t.ecke.y(), fm.horizontalAdvance(t.text), fm.height()),
               QColor(t.grund));
    p.setPen(QColor(t.farbe));
    // Qt places a text by its baseline, so the corner is moved down by the ascent.
    p.drawText(t.ecke + QPoint(0, fm.ascent()), t.text);
}

// One canvas for the whole sequence: the same texts return in other fonts, colours and places.
TEST(Text, GleichtDerSchriftDesSystemsAuchWennSieWiederkehrt) {
    const QFont klein = schrift("Arial", 11, true);
    const QFont gross = schrift("Arial", 17, false);
    const QFont serif = schrift("Times New Roman", 13, true);
    const std::vector<Textfall> folge{
        {klein, "1", {5, 5}, qRgb(0, 0, 255), qRgb(200, 200, 200)},
        {klein, "8", {20, 5}, qRgb(80, 80, 255), qRgb(200, 200, 200)},
        {klein, "1", {35, 5}, qRgb(100, 100, 255), qRgb(255, 255, 0)},
        {gross, "1", {5, 20}, qRgb(0, 0, 255), qRgb(200, 200, 200)},
        {serif, "1", {25, 20}, qRgb(0, 50, 0), qRgb(250, 250, 250)},
        {klein, "Wg 42", {-4, -3}, qRgb(60, 60, 60), qRgb(255, 0, 0)},
        {gross, "Minen: 7", {W - 30, H - 9}, qRgb(9, 9, 9), qRgb(0, 255, 0)},
        {serif, "jQ", {W - 6, 30}, qRgb(1, 100, 1), qRgb(0, 0, 0)},
        {klein, "8", {INT_MAX - 10, INT_MAX - 10}, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {klein, "", {3, 3}, qRgb(0, 0, 0), qRgb(0, 0, 0)},
    };
    Leinwand ist;
    // Grows along with the canvas: each text is added to both pictures, so every comparison also
    // checks that the earlier texts were left as they were.
    QImage soll = ist.bild().copy();
    int geaendert = 0;
    for (const Textfall& t : folge) {
        ist.canvas.font = t.font;
        ist.canvas.brushColor = QColor(t.grund);
        ist.canvas.fontColor = QColor(t.farbe);
        const QImage vorher = soll.copy();
        ist.canvas.textOut(t.ecke.x(), t.ecke.y(), t.text);
        if (t.ecke.x() < W) { // Qt's own positions do not reach that far
            schreibeSoll(soll, t);
        }
        geaendert += soll != vorher ? 1 : 0;
        EXPECT_EQ(vergleiche(ist.bild(), [&](int x, int y) { return soll.pixel(x, y); }), "")
            << t.text.toStdString() << " at " << t.ecke.x() << ',' << t.ecke.y();
    }
    // Of the ten texts, two leave the expected picture alone: the one near INT_MAX, which is not
    // drawn into it, and the empty one, whose box has no width. The other eight must show, or
    // their comparisons would prove little.
    EXPECT_EQ(geaendert, 8);
}

// ---- Pictures: opaque pixels copied, transparent ones leave the bitmap alone.

QImage muster(QImage::Format format) {
    QImage b(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            // Transparent are, for example, columns 0, 3 and 6 of the first row and 1 and 4 of the
            // second. They still carry a colour in the ARGB32 picture, so copying them without
            // regard to alpha would show.
            const int a = (x + 2 * y) % 3 == 0 ? 0 : 255;
            b.setPixel(x, y, qRgba(30 * x, 40 * y, 100, a));
        }
    }
    return b.convertToFormat(format);
}

struct Bildfall {
    const char* name;
    QImage bild;
    QPoint ecke;
    friend std::ostream& operator<<(std::ostream& o, const Bildfall& f) { return o << f.name; }
};

class Bild : public testing::TestWithParam<Bildfall> {};

// Through an image list, which takes a picture in any format; compared with Qt drawing the
// same picture.
TEST_P(Bild, WieQtEsZeichnet) {
    const Bildfall& f = GetParam();
    Leinwand ist;
    ui::ImageList liste;
    liste.add(f.bild);
    // Index 0 is the one picture just added.
    liste.draw(ist.canvas, f.ecke.x(), f.ecke.y(), 0);
    QImage soll = ist.bild().copy();
    soll.fill(QColor(Grund));
    {
        // The block ends the painter before the picture is compared.
        QPainter p(&soll);
        p.drawImage(f.ecke, f.bild);
    }
    EXPECT_EQ(vergleiche(ist.bild(), [&](int x, int y) { return soll.pixel(x, y); }), "");
    QImage leer = soll.copy();
    leer.fill(QColor(Grund));
    EXPECT_NE(soll, leer) << "the case draws nothing";
}

// Far off the bitmap, in every direction: nothing drawn, nothing written out of range.
TEST(BildWeitDraussen, ZeichnetNichts) {
    Leinwand l;
    // Near INT_MAX, the corner plus the picture's width or height no longer fits an int. The last
    // corner is the narrowest miss: the picture is 7 wide and covers columns -7 to -1.
    for (const QPoint ecke : {QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX),
                              QPoint(INT_MAX - 2, 0), QPoint(0, INT_MIN + 1), QPoint(-7, 0)}) {
        l.canvas.draw(ecke.x(), ecke.y(), muster(QImage::Format_ARGB32));
    }
    EXPECT_EQ(vergleiche(l.bild(), [](int, int) { return Grund; }), "");
}

INSTANTIATE_TEST_SUITE_P(
    Leinwand, Bild,
    testing::Values(Bildfall{"masked", muster(QImage::Format_ARGB32), {3, 4}},
                    Bildfall{"premultiplied", muster(QImage::Format_ARGB32_Premultiplied), {10, 1}},
                    Bildfall{"opaque", muster(QImage::Format_RGB32), {20, 20}},
                    Bildfall{"indexed", muster(QImage::Format_Indexed8), {30, 2}},
                    Bildfall{"clipped_left_top", muster(QImage::Format_ARGB32), {-3, -2}},
                    Bildfall{
                        "clipped_right_bottom", muster(QImage::Format_ARGB32), {W - 4, H - 3}}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- The clip box: each operation writes what it writes without one, but only inside it.

struct Clipfall {
    const char* name;
    QRect box;
    friend std::ostream& operator<<(std::ostream& o, const Clipfall& f) { return o << f.name; }
};

// The positions are tied to the clip boxes below: the octagon takes rows 8 to 36 and the
// rectangle's last row is 19. Shapes overlap, so the order of the calls is part of the result.
void zeichneAlles(ui::Canvas& c) {
    c.brushColor = QColor(Fuellung);
    c.penColor = QColor(Rand);
    c.fillRect(2, 30, 20, 40);
    c.rectangle(3, 3, 25, 20);
    c.polygon(achteck(30, 22));
    c.font = schrift("Arial", 11, true);
    c.fontColor = QColor(Rand);
    c.textOut(40, 5, QStringLiteral("8"));
    c.draw(50, 30, muster(QImage::Format_ARGB32));
}

class Clip : public testing::TestWithParam<Clipfall> {};

TEST_P(Clip, SchreibtNurInDenKasten) {
    Leinwand ohne;
    zeichneAlles(ohne.canvas);
    Leinwand mit;
    mit.canvas.setClip(GetParam().box);
    zeichneAlles(mit.canvas);
    // A box may reach beyond the bitmap: {40, 20, 100, 100} leaves columns 40 to 63 and rows 20 to
    // 47.
    const QRect box = GetParam().box & QRect(0, 0, W, H);
    EXPECT_EQ(vergleiche(mit.bild(),
                         [&](int x, int y) {
                             // Inside the box the unclipped drawing is the measure; outside it,
                             // the background must be untouched.
                             return box.contains(x, y) ? ohne.bild().pixel(x, y) : Grund;
                         }),
              "");
    // The polygon's outline at the clip's edge depends on rows beyond it.
    EXPECT_NE(ohne.bild().copy(box), Leinwand{}.bild().copy(box)) << "the case draws nothing";
}

INSTANTIATE_TEST_SUITE_P(Leinwand, Clip,
                         testing::Values(Clipfall{"octagon_top_rows", {16, 8, 30, 3}},
                                         Clipfall{"octagon_bottom_row_and_below", {20, 36, 30, 9}},
                                         Clipfall{"one_pixel_of_the_rectangle_outline",
                                                  {10, 19, 1, 1}},
                                         Clipfall{"across_text_and_picture", {38, 4, 20, 40}},
                                         Clipfall{"beyond_the_picture", {40, 20, 100, 100}}),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
