// Painting of the board surface, checked pixel by pixel against shapes and pictures placed here.
#include "Orakel.h"
#include "Unit1.h"
#include "game/Spielfeld.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace game;
using testhilfe::Zelle;

namespace {

// With offsets 0, cell (1,1) is centred on pixel (22,22), and a surface of (Breite + 1) * 22
// pixels leaves a clear margin: on ten columns it is 242 wide, while the cells end at 10 * 22 + 14
// = 234.
constexpr int Abstand = 22; // between neighbouring centres

const QRgb Grund = qRgb(200, 200, 200);
// The same value as Grund, so colour alone does not tell a digit from cleared ground. Digit pixels
// are therefore judged only inside a digit box, and there against a drawn reference as well.
const QRgb Ziffernfarbe = qRgb(200, 200, 200);
const QRgb Rot = qRgb(255, 0, 0);
// Hidden cells, also used as table values: squares, octagons in even and in odd columns.
const QRgb VerdecktQ = qRgb(128, 128, 128);
const QRgb VerdecktG = qRgb(160, 160, 160);
const QRgb VerdecktU = qRgb(180, 180, 180);

// Leaves out the alpha channel, so two colours compared through this text match whatever their
// alpha is.
std::string text(QRgb c) {
    std::ostringstream s;
    s << '(' << qRed(c) << ',' << qGreen(c) << ',' << qBlue(c) << ')';
    return s.str();
}

// ---- The shapes, from the parity of the board position alone.

bool istQuadrat(int i, int j) {
    // Cell (1,1) has the sum 2 and is a square, while (2,1) and (1,2) have the sum 3 and are
    // octagons. A sideways or vertical step changes the shape, a diagonal step keeps it.
    return (i + j) % 2 == 0;
}

// Sixteen pixels across, but not symmetric: one more pixel lies left of and above the centre. A
// centre at 44 gives the columns 36 to 51.
bool imQuadrat(int dx, int dy) {
    return dx >= -8 && dx <= 7 && dy >= -8 && dy <= 7;
}

// The limit on the sum cuts the corners: at dy = -14 only |dx| <= 8 remains, so around (44,22) the
// top row 8 runs from 36 to 52. Diagonal neighbours share the pixel at distance 11 + 11 = 22, and
// a square's edge lies on the octagon beside it, so the order of painting decides those pixels.
bool imAchteck(int dx, int dy) {
    return std::abs(dx) <= 14 && std::abs(dy) <= 14 && std::abs(dx) + std::abs(dy) <= 22;
}

bool inForm(bool quadrat, int dx, int dy) {
    return quadrat ? imQuadrat(dx, dy) : imAchteck(dx, dy);
}

// A revealed mine is red on either shape, so it is settled before the shade is looked up. The
// shade follows the board column i, not the place on the screen, and so travels with the cell when
// the board is scrolled.
QRgb zellfarbe(int i, int j, const TFeld& f) {
    if (f.Aufgedeckt && f.Mine) {
        return Rot;
    }
    static const std::array<QRgb, 3> offen{qRgb(0, 0, 255), qRgb(80, 80, 255), qRgb(100, 100, 255)};
    static const std::array<QRgb, 3> verdeckt{VerdecktQ, VerdecktG, VerdecktU};
    // Index into both tables: 0 for squares, 1 for octagons in even columns, 2 for those in odd
    // ones. Cell (2,1) gets 1 and (1,2) gets 2.
    const std::size_t stufe = istQuadrat(i, j) ? 0 : (i % 2 == 0 ? 1 : 2);
    return f.Aufgedeckt ? offen[stufe] : verdeckt[stufe];
}

// Screen centre by modular arithmetic, for offsets 0 .. size - 1.
QPoint mitteVon(int i, int j) {
    // The step to zero-based numbers and back keeps the result within 1 .. Breite. With Breite 10
    // and VersatzX 3, column 8 gives (7 + 3) % 10 + 1 = 1 and lands at x = 22, while column 1
    // gives 4 and lands at x = 88.
    return {((i - 1 + VersatzX) % Breite + 1) * Abstand,
            ((j - 1 + VersatzY) % Hoehe + 1) * Abstand};
}

// ---- The pictures, loaded here from the program's resources.

enum Bild { Flagge = 0, FalscheFlagge = 1, MineBild = 2 };

// The enum value is the index, so the names must stay in the order of Bild. The name serves both
// as the resource's file name and in the test output.
const char* name(Bild b) {
    static const std::array<const char*, 3> namen{"flag", "flag_crossed", "mine"};
    return namen[static_cast<std::size_t>(b)];
}

// The pictures are loaded at the first call and kept, so the returned reference stays valid for
// the tests. A picture that cannot be loaded is a null image: lege then copies nothing, and the
// size check in ZeichnenBildlage fails.
const QImage& bild(Bild b) {
    static const std::array<QImage, 3> bilder = [] {
        std::array<QImage, 3> a;
        for (Bild x : {Flagge, FalscheFlagge, MineBild}) {
            // ARGB32 gives each pixel a readable alpha value, which lege and ZeichnenBildlage use
            // to tell the picture from its transparent ground.
            a[static_cast<std::size_t>(x)] =
                QImage(QStringLiteral(":/resources/%1.xpm").arg(QLatin1String(name(x))))
                    .convertToFormat(QImage::Format_ARGB32);
        }
        return a;
    }();
    return bilder[static_cast<std::size_t>(b)];
}

// A mine picture of 16 x 16 covers exactly the square's range -8 .. 7. Flags sit one pixel lower,
// so their last row falls on dy = 8, just below a square, and has to be transparent there.
QPoint bildEcke(Bild b, QPoint m) {
    return b == MineBild ? m - QPoint(8, 8) : m - QPoint(8, 7);
}

// While the game runs only a flag on a hidden cell shows. Once it is over, revealed or not no
// longer matters: a mine shows its flag or else the mine picture, a flag without a mine shows the
// crossed one, and other cells show none.
std::optional<Bild> erwartetesBild(const TFeld& f) {
    if (SpielLaeuft) {
        return (!f.Aufgedeckt && f.Markiert) ? std::optional(Flagge) : std::nullopt;
    }
    if (f.Mine) {
        return f.Markiert ? Flagge : MineBild;
    }
    return f.Markiert ? std::optional(FalscheFlagge) : std::nullopt;
}

// ---- The digits: the box is ours, the glyph inside it is the font's.

QFont ziffernschrift() {
    // The size is in pixels, so it does not depend on the screen's resolution. Without
    // antialiasing a glyph has just two colours, which ziffernfehler relies on. The box and the
    // reference picture both use this font, so they agree even if Qt substitutes another family
    // for Arial.
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// One expected digit. The box is in surface coordinates; abweichungen skips it and ziffernfehler
// checks it, so both must use the same box. The cell colour is kept because the box is filled with
// it around the glyph.
struct Ziffernfeld {
    QRect box;
    QRgb grund;
    int zahl;
};

// The offsets from the centre are fixed, while width and height come from the font. For a centre
// at (22,22) the box starts at (19,15).
QRect ziffernbox(QPoint m, int zahl) {
    const QFontMetrics fm(ziffernschrift());
    return {m.x() - 3, m.y() - 7, fm.horizontalAdvance(QString::number(zahl)), fm.height()};
}

// Draws the digit alone in an image of the box's size, so its pixel (0,0) stands for the box's top
// left corner on the surface.
QImage ziffernbild(const Ziffernfeld& z) {
    QImage img(z.box.size(), QImage::Format_RGB32);
    img.fill(z.grund);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(ziffernschrift());
    p.setPen(QColor(Ziffernfarbe));
    // drawText takes the left end of the baseline, not the top of the text. Going down by the
    // ascent puts the top of the font's line on row 0.
    p.drawText(QPoint(0, QFontMetrics(ziffernschrift()).ascent()), QString::number(z.zahl));
    return img;
}

// ---- The expected surface.

struct Erwartung {
    // The digits are not drawn in here; their boxes show plain cell colour and are listed in
    // ziffern instead.
    QImage bild;
    std::vector<Ziffernfeld> ziffern;
};

// Copies whole pixels without blending, which is right only as long as each alpha value is 0 or
// 255; ZeichnenBildlage asserts that. Transparent pixels leave the cell colour below untouched.
void lege(QImage& ziel, Bild b, QPoint ecke) {
    const QImage& quelle = bild(b);
    for (int y = 0; y < quelle.height(); ++y) {
        for (int x = 0; x < quelle.width(); ++x) {
            if (qAlpha(quelle.pixel(x, y)) != 0) {
                ziel.setPixel(ecke.x() + x, ecke.y() + y, quelle.pixel(x, y) | 0xFF000000u);
            }
        }
    }
}

// Builds the surface from the global game state, so it must be called while that state is still
// the painted one. Cells are laid column by column in board order, and a later cell overwrites the
// shared edge. With no offset, square (3,1) takes x = 58 from octagon (2,1); with VersatzX 2,
// octagon (10,1) is painted after square (1,1) and keeps it.
Erwartung erwarteteFlaeche() {
    Erwartung e{QImage((Breite + 1) * Abstand, (Hoehe + 1) * Abstand, QImage::Format_RGB32), {}};
    e.bild.fill(Grund);
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j) {
            const TFeld& f = Spielfeld(i, j);
            const QPoint m = mitteVon(i, j);
            const QRgb farbe = zellfarbe(i, j, f);
            // The range encloses the octagon and with it the square. The smallest centre is 22, so
            // the lowest coordinate written is 8 and no write leaves the image.
            for (int dy = -14; dy <= 14; ++dy) {
                for (int dx = -14; dx <= 14; ++dx) {
                    if (inForm(istQuadrat(i, j), dx, dy)) {
                        e.bild.setPixel(m.x() + dx, m.y() + dy, farbe);
                    }
                }
            }
            // A count of 0 shows no digit, and a revealed mine shows none whatever its count is.
            // Such cells get no box, so a digit painted there is reported as a colour difference.
            if (f.Aufgedeckt && !f.Mine && f.Minenzahl >= 1 && f.Minenzahl <= 8) {
                e.ziffern.push_back({ziffernbox(m, f.Minenzahl), farbe, f.Minenzahl});
            }
            // The picture goes on before the next cells are painted, so a later neighbour would
            // cover any part that reached into it.
            if (const auto b = erwartetesBild(f)) {
                lege(e.bild, *b, bildEcke(*b, m));
            }
        }
    }
    return e;
}

// Lists the pixels of the surface outside the digit boxes that differ; empty when all match.
std::string abweichungen(const QImage& ist, const Erwartung& e) {
    std::ostringstream s;
    int anzahl = 0;
    for (int y = 0; y < e.bild.height(); ++y) {
        for (int x = 0; x < e.bild.width(); ++x) {
            bool inZiffer = false;
            // Digit boxes are left out because their glyph pixels come from the font;
            // ziffernfehler covers them.
            for (const auto& z : e.ziffern) {
                inZiffer = inZiffer || z.box.contains(x, y);
            }
            // The mask drops the alpha byte, which may differ between image formats while the
            // visible colour is the same.
            const QRgb a = ist.pixel(x, y) & 0xFFFFFFu;
            const QRgb b = e.bild.pixel(x, y) & 0xFFFFFFu;
            if (!inZiffer && a != b) {
                // Every difference is counted, but only the first eight are written out, so a
                // fully wrong surface still gives a short message.
                if (++anzahl <= 8) {
                    s << " (" << x << ',' << y << ") is " << text(a) << " not " << text(b) << ';';
                }
            }
        }
    }
    if (anzahl == 0) {
        return {};
    }
    return std::to_string(anzahl) + " pixels differ:" + s.str();
}

// The box must hold the digit in the digit colour on the cell colour, and nothing else.
std::string ziffernfehler(const QImage& ist, const Ziffernfeld& z) {
    // Three counts are kept because each catches something different. If the font drew nothing,
    // the reference would be blank too and match an empty box, and only the count of digit pixels
    // would notice. A pixel in a third colour raises both fremd and falsch.
    const QImage soll = ziffernbild(z);
    int ziffernpixel = 0;
    int fremd = 0;
    int falsch = 0;
    for (int y = 0; y < z.box.height(); ++y) {
        for (int x = 0; x < z.box.width(); ++x) {
            const QRgb a = ist.pixel(z.box.x() + x, z.box.y() + y) & 0xFFFFFFu;
            ziffernpixel += a == (Ziffernfarbe & 0xFFFFFFu) ? 1 : 0;
            fremd += a != (Ziffernfarbe & 0xFFFFFFu) && a != (z.grund & 0xFFFFFFu) ? 1 : 0;
            falsch += a != (soll.pixel(x, y) & 0xFFFFFFu) ? 1 : 0;
        }
    }
    std::ostringstream s;
    if (ziffernpixel == 0) {
        s << " no pixel in the digit colour;";
    }
    if (fremd != 0) {
        s << ' ' << fremd << " pixels neither digit nor cell colour " << text(z.grund) << ';';
    }
    if (falsch != 0) {
        s << ' ' << falsch << " pixels unlike the digit " << z.zahl << ';';
    }
    const std::string r = s.str();
    if (r.empty()) {
        return r;
    }
    return "digit box at (" + std::to_string(z.box.x()) + ',' + std::to_string(z.box.y()) +
           "):" + r;
}

// ---- The game state, saved around each test and compared around a painting.

struct Spielstand {
    // The initialisers read the globals, so declaring a Spielstand takes the snapshot at that
    // moment. A further global must be added here, in herstellen and in unterschiede, or it is
    // neither restored nor compared.
    TSpielfeld feld = Spielfeld;
    std::int32_t breite = Breite, hoehe = Hoehe, anzahl = AnzahlMinen, rest = RestMinen;
    std::int32_t vx = VersatzX, vy = VersatzY;
    bool laeuft = SpielLaeuft, maus = MausGedrueckt;

    void herstellen() const {
        Spielfeld = feld;
        Breite = breite;
        Hoehe = hoehe;
        AnzahlMinen = anzahl;
        RestMinen = rest;
        VersatzX = vx;
        VersatzY = vy;
        SpielLaeuft = laeuft;
        MausGedrueckt = maus;
    }
};

// Walks the field up to MaxGroesse and not just the board in play, so a write to a cell beyond the
// board is found too.
std::string unterschiede(const Spielstand& a, const Spielstand& b) {
    std::ostringstream s;
    for (int i = 1; i <= MaxGroesse; ++i) {
        for (int j = 1; j <= MaxGroesse; ++j) {
            const TFeld& x = a.feld(i, j);
            const TFeld& y = b.feld(i, j);
            if (x.Nachbarn != y.Nachbarn || x.Mine != y.Mine || x.Minenzahl != y.Minenzahl ||
                x.Aufgedeckt != y.Aufgedeckt || x.Markiert != y.Markiert || x.Farbe != y.Farbe) {
                s << " cell (" << i << ',' << j << ");";
            }
        }
    }
    if (a.breite != b.breite || a.hoehe != b.hoehe || a.anzahl != b.anzahl || a.rest != b.rest) {
        s << " sizes or counters;";
    }
    if (a.vx != b.vx || a.vy != b.vy) {
        s << " offsets;";
    }
    if (a.laeuft != b.laeuft || a.maus != b.maus) {
        s << " flags;";
    }
    return s.str();
}

// Restores the game and the board surface the other window tests expect.
class Zeichnen {
  protected:
    // The fixtures name this class as their first base, so it is built before SetUp and the test
    // body run and destroyed after them. The snapshot is thus taken before a test changes the
    // game, and the restoring comes last.
    Zeichnen() : groesse_(Form1->imFeld->size()) {}
    ~Zeichnen() {
        stand_.herstellen();
        Form1->imFeld->resize(groesse_);
        // Painting comes after state and size are back, so the bitmap shows the restored board and
        // not the test's.
        Form1->zeichneFeld();
    }

    // Sizes the surface to the board in play, paints it, and returns the bitmap.
    static const QImage& male() {
        // The size depends on Breite and Hoehe, so the game must be set up before this call.
        // Resizing comes before painting, so that the cells are drawn on a surface of the right
        // size.
        Form1->imFeld->resize((Breite + 1) * Abstand, (Hoehe + 1) * Abstand);
        Form1->zeichneFeld();
        return Form1->imFeld->bitmap();
    }

  private:
    Spielstand stand_;
    QSize groesse_;
};

std::vector<Zelle> streuminen(int groesse) {
    std::vector<Zelle> minen;
    for (int k = 1; k <= groesse; ++k) {
        // For size 10 the first mines are (1,4), (2,7), (3,10) and (4,3). Sizes divisible by 3,
        // such as 18 and 24, use some rows several times, but the cells still differ because each
        // has its own column.
        minen.emplace_back(k, (3 * k) % groesse + 1); // one per column
    }
    return minen;
}

// ---- A fresh game: hidden cells only, under several sizes and offsets.

struct Lage {
    // The stream operator lets the test framework name the case readably when it fails.
    int groesse, vx, vy;
    friend std::ostream& operator<<(std::ostream& o, const Lage& l) {
        return o << l.groesse << 'x' << l.groesse << " offset " << l.vx << ',' << l.vy;
    }
};

class ZeichnenFlaeche : public Zeichnen, public testing::TestWithParam<Lage> {
  protected:
    // The offsets are set after the start, so they hold whatever the start leaves in them.
    void SetUp() override {
        const Lage& l = GetParam();
        testhilfe::starteMitMinen(l.groesse, l.groesse, streuminen(l.groesse));
        VersatzX = l.vx;
        VersatzY = l.vy;
    }
};

TEST_P(ZeichnenFlaeche, GleichtDenFormenPixelFuerPixel) {
    const QImage& ist = male();
    // The bitmap may be larger than the surface but not smaller; stopping here keeps the
    // comparison from reading outside it.
    ASSERT_GE(ist.width(), (Breite + 1) * Abstand);
    ASSERT_GE(ist.height(), (Hoehe + 1) * Abstand);
    EXPECT_EQ(abweichungen(ist, erwarteteFlaeche()), "");
}

// The cells reach from 8 to Breite * 22 + 14 and leave only the clearing colour around them.
TEST_P(ZeichnenFlaeche, FormenReichenVonAchtBisZumRand) {
    const QImage& ist = male();
    const int w = (Breite + 1) * Abstand;
    const int h = (Hoehe + 1) * Abstand;
    ASSERT_GE(ist.width(), w);
    ASSERT_GE(ist.height(), h);
    QRect belegt;
    int fremdDraussen = 0;
    // QRect built from two points includes both corners. On ten columns it spans 8 to 234 in each
    // direction.
    const QRect innen(QPoint(8, 8), QPoint(Breite * Abstand + 14, Hoehe * Abstand + 14));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((ist.pixel(x, y) & 0xFFFFFFu) != (Grund & 0xFFFFFFu)) {
                // Uniting single pixels grows the smallest rectangle around all painted ones,
                // starting from an empty one. Equality with innen therefore shows that the cells
                // reach all four sides; the separate count tells how many pixels stray beyond.
                belegt |= QRect(x, y, 1, 1);
                fremdDraussen += innen.contains(x, y) ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(belegt, innen);
    EXPECT_EQ(fremdDraussen, 0);
}

// The cases shift no axis, one axis or both, up to the largest offset of size - 1. With size 10
// and offset 9, cell 1 stands at place 10 and cell 2 at place 1.
INSTANTIATE_TEST_SUITE_P(ZeichnenBrett, ZeichnenFlaeche,
                         testing::Values(Lage{10, 0, 0}, Lage{10, 3, 0}, Lage{10, 0, 4},
                                         Lage{10, 1, 9}, Lage{10, 9, 9}, Lage{10, 5, 7},
                                         Lage{18, 17, 2}, Lage{24, 0, 0}, Lage{24, 13, 21},
                                         Lage{24, 23, 1}));

// ---- Single pixels of a fresh 10 x 10 game: edges, overlaps and placement under offsets.

struct Punkt {
    // The offsets come first, then the pixel on the surface, not a cell. The expected colour is
    // written down by hand, so these cases also guard against a mistake shared by the painting and
    // erwarteteFlaeche.
    int vx, vy;
    int x, y;
    QRgb farbe;
    const char* warum;
    friend std::ostream& operator<<(std::ostream& o, const Punkt& p) {
        return o << '(' << p.x << ',' << p.y << ") offset " << p.vx << ',' << p.vy << ": "
                 << p.warum;
    }
};

class ZeichnenPunkt : public Zeichnen, public testing::TestWithParam<Punkt> {};

TEST_P(ZeichnenPunkt, HatDieFarbeDerZuletztGemaltenZelle) {
    const Punkt& p = GetParam();
    // No mines are needed, since these cases look only at hidden cells.
    testhilfe::starteMitMinen(10, 10, {});
    VersatzX = p.vx;
    VersatzY = p.vy;
    const QImage& ist = male();
    EXPECT_EQ(text(ist.pixel(p.x, p.y)), text(p.farbe)) << p.warum;
}

// The case at (22,58) with VersatzY 2 shows the order at work: row 10 moves to (9 + 2) % 10 + 1 =
// 2, so octagon (1,10) is centred at y = 44 and reaches 58. Square (1,1) moves to y = 66 and
// starts at 58, but was painted earlier in the same column, so the octagon's colour stays.
INSTANTIATE_TEST_SUITE_P(
    ZeichnenBrett10, ZeichnenPunkt,
    testing::Values(
        Punkt{0, 0, 36, 44, VerdecktQ, "square (2,2) left edge, over octagon (1,2)"},
        Punkt{0, 0, 51, 44, VerdecktQ, "square (2,2) right edge"},
        Punkt{0, 0, 35, 44, VerdecktU, "octagon (1,2) left of square (2,2)"},
        Punkt{0, 0, 52, 44, VerdecktU, "octagon (3,2) right of square (2,2)"},
        Punkt{0, 0, 44, 36, VerdecktQ, "square (2,2) top edge, over octagon (2,1)"},
        Punkt{0, 0, 44, 51, VerdecktQ, "square (2,2) bottom edge"},
        Punkt{0, 0, 44, 35, VerdecktG, "octagon (2,1) above square (2,2)"},
        Punkt{0, 0, 44, 52, VerdecktG, "octagon (2,3) below square (2,2)"},
        Punkt{0, 0, 30, 22, VerdecktG, "octagon (2,1) row 22 from 30"},
        Punkt{0, 0, 29, 22, VerdecktQ, "square (1,1) right edge"},
        Punkt{0, 0, 57, 22, VerdecktG, "octagon (2,1) row 22"},
        Punkt{0, 0, 58, 22, VerdecktQ, "square (3,1), painted later, over octagon (2,1) at 58"},
        Punkt{2, 0, 58, 22, VerdecktG, "octagon (10,1), painted after square (1,1), keeps 58"},
        Punkt{2, 0, 59, 22, VerdecktQ, "square (1,1) at x=66"},
        Punkt{0, 0, 36, 8, VerdecktG, "octagon (2,1) top row from 36"},
        Punkt{0, 0, 52, 8, VerdecktG, "octagon (2,1) top row to 52"},
        Punkt{0, 0, 35, 8, Grund, "left of the top row"},
        Punkt{0, 0, 53, 8, Grund, "right of the top row"},
        Punkt{0, 0, 35, 9, VerdecktG, "octagon (2,1) row 9 from 35"},
        Punkt{0, 0, 53, 9, VerdecktG, "octagon (2,1) row 9 to 53"},
        Punkt{0, 0, 34, 9, Grund, "left of row 9"}, Punkt{0, 0, 54, 9, Grund, "right of row 9"},
        Punkt{0, 0, 7, 22, Grund, "left of the first column"},
        Punkt{0, 0, 235, 44, Grund, "right of the last column"},
        Punkt{0, 0, 55, 33, VerdecktU, "seam of octagons (2,1) and (3,2): column 3 is later"},
        Punkt{2, 0, 55, 33, VerdecktG, "seam of octagons (10,1) and (1,2): column 10 is later"},
        Punkt{0, 0, 33, 33, VerdecktG, "seam of octagons (1,2) and (2,1): column 2 is later"},
        Punkt{0, 0, 22, 58, VerdecktQ, "square (1,3) top edge, over octagon (1,2)"},
        Punkt{0, 2, 22, 58, VerdecktU, "octagon (1,10), painted after square (1,1) below it"},
        Punkt{3, 0, 22, 22, VerdecktG, "board column 8 at x=22: octagon (8,1)"},
        Punkt{3, 0, 88, 22, VerdecktQ, "board column 1 at x=88: square (1,1)"},
        Punkt{3, 0, 88, 44, VerdecktU, "octagon (1,2): shade by board column, not screen"},
        Punkt{0, 3, 22, 22, VerdecktU, "board row 8 at y=22: octagon (1,8)"}));

// ---- Finished and running games with digits, flags and mines.

// Mines on squares and octagons of both shades, some next to each other.
const std::vector<Zelle> Minen{{2, 2},  {3, 2},  {5, 5}, {7, 3}, {8, 8},
                               {1, 10}, {10, 1}, {4, 9}, {6, 6}, {9, 5}};
// None of these cells is a mine or carries a flag, so in a lost game Explodiert is the only
// revealed mine and no digit lies under a picture.
const std::vector<Zelle> Aufgedeckt{{4, 2}, {2, 3}, {3, 3},   {4, 3}, {6, 2}, {8, 3}, {9, 4},
                                    {5, 6}, {7, 7}, {10, 10}, {2, 1}, {3, 1}, {6, 4}};
const std::vector<Zelle> FlaggenAufMinen{{2, 2}, {10, 1}};
// These cells hold no mine: after a loss they show the crossed flag, while in a running game they
// look like any other flag.
const std::vector<Zelle> FlaggenDaneben{{1, 1}, {6, 5}};
// Must be one of Minen and must not be flagged, or the lost game would show no mine picture on a
// red cell.
const Zelle Explodiert{3, 2};

enum class Ausgang { Verloren, Gewonnen, Laeuft };

// Writes the cells directly instead of playing moves, so the counters and the running flag have to
// be set to match. Laeuft keeps the running flag that starteMitMinen leaves.
void richteEin(Ausgang a) {
    testhilfe::starteMitMinen(10, 10, Minen);
    if (a == Ausgang::Gewonnen) {
        for (int i = 1; i <= 10; ++i) {
            for (int j = 1; j <= 10; ++j) {
                TFeld& f = Spielfeld(i, j);
                (f.Mine ? f.Markiert : f.Aufgedeckt) = true;
            }
        }
        // Each mine carries a flag in a won game, so none remains to be counted.
        RestMinen = 0;
        SpielLaeuft = false;
        return;
    }
    for (const auto& [i, j] : Aufgedeckt) {
        Spielfeld(i, j).Aufgedeckt = true;
    }
    for (const auto& [i, j] : FlaggenAufMinen) {
        Spielfeld(i, j).Markiert = true;
    }
    for (const auto& [i, j] : FlaggenDaneben) {
        Spielfeld(i, j).Markiert = true;
    }
    // The 4 is the number of flags from both lists, right or wrong; it has to change along with
    // them. Ten mines leave 6.
    RestMinen = AnzahlMinen - 4;
    if (a == Ausgang::Verloren) {
        Spielfeld(Explodiert.first, Explodiert.second).Aufgedeckt = true;
        SpielLaeuft = false;
    }
}

struct Ende {
    Ausgang ausgang;
    int vx, vy;
    friend std::ostream& operator<<(std::ostream& o, const Ende& e) {
        // The names are indexed by the value of Ausgang and must keep its order.
        static const std::array<const char*, 3> namen{"lost", "won", "running"};
        return o << namen[static_cast<std::size_t>(e.ausgang)] << " offset " << e.vx << ',' << e.vy;
    }
};

class ZeichnenSpiel : public Zeichnen, public testing::TestWithParam<Ende> {
  protected:
    void SetUp() override {
        richteEin(GetParam().ausgang);
        VersatzX = GetParam().vx;
        VersatzY = GetParam().vy;
    }
};

TEST_P(ZeichnenSpiel, BilderGenauDortWoSieHingehoeren) {
    // Digit boxes are skipped in this comparison; the next test looks into them with the same
    // game.
    const QImage& ist = male();
    EXPECT_EQ(abweichungen(ist, erwarteteFlaeche()), "");
}

TEST_P(ZeichnenSpiel, AufgedeckteZeigenIhreZiffer) {
    const QImage& ist = male();
    const Erwartung e = erwarteteFlaeche();
    // Without a minimum the loop below could run over an empty list and pass without checking a
    // digit.
    ASSERT_GE(e.ziffern.size(), 5u); // the set-up reveals counts on squares and octagons
    for (const auto& z : e.ziffern) {
        EXPECT_EQ(ziffernfehler(ist, z), "");
    }
}

INSTANTIATE_TEST_SUITE_P(ZeichnenBrett10, ZeichnenSpiel,
                         testing::Values(Ende{Ausgang::Verloren, 0, 0},
                                         Ende{Ausgang::Verloren, 4, 7},
                                         Ende{Ausgang::Verloren, 9, 9},
                                         Ende{Ausgang::Gewonnen, 0, 0},
                                         Ende{Ausgang::Gewonnen, 5, 2}, Ende{Ausgang::Laeuft, 0, 0},
                                         Ende{Ausgang::Laeuft, 3, 6}));

class ZeichnenNachSpielende : public Zeichnen, public testing::Test {};

// Scrolling with the arrows after a loss still shows where the mines and wrong flags were.
TEST_F(ZeichnenNachSpielende, VerschiebenZeigtWeiterDieBilder) {
    richteEin(Ausgang::Verloren);
    // Sets the surface size once; from here on the arrow clicks alone have to repaint. The final
    // comparison reads the bitmap without another call to zeichneFeld, so a click that only moved
    // the offsets would fail.
    male();
    Form1->sb2Click(Form1);
    Form1->sb2Click(Form1);
    Form1->sb1Click(Form1);
    // The expected surface is computed from these offsets, so without this check clicks that did
    // nothing would go unnoticed. Two clicks on sb2 and one on sb1 must give 2 and 1.
    ASSERT_EQ(VersatzX, 2);
    ASSERT_EQ(VersatzY, 1);
    EXPECT_EQ(abweichungen(Form1->imFeld->bitmap(), erwarteteFlaeche()), "");
}

// A flag on a revealed cell is never shown while the game runs.
TEST_F(ZeichnenNachSpielende, KeineFlaggeAufAufgedecktemFeldImSpiel) {
    richteEin(Ausgang::Laeuft);
    Spielfeld(4, 2).Markiert = true; // revealed, a square
    Spielfeld(6, 2).Markiert = true; // revealed, an octagon
    const QImage& ist = male();
    EXPECT_EQ(abweichungen(ist, erwarteteFlaeche()), "");
}

// ---- Each digit, on a square and on octagons of both shades; none on a revealed mine.

struct Ziffernfall {
    Zelle zelle;
    int zahl;
    bool mine;
    friend std::ostream& operator<<(std::ostream& o, const Ziffernfall& f) {
        return o << f.zahl << (f.mine ? " on the mine (" : " on (") << f.zelle.first << ','
                 << f.zelle.second << ')';
    }
};

// A square borders four cells and an octagon eight, hence the two upper limits. Cell (2,2) is a
// square, (4,5) an octagon in an even column and (7,2) one in an odd column. The last two cases
// put the highest count on a revealed mine, where no digit may appear.
std::vector<Ziffernfall> ziffernfaelle() {
    std::vector<Ziffernfall> faelle;
    for (int n = 1; n <= 4; ++n) {
        faelle.push_back({{2, 2}, n, false});
    }
    for (int n = 1; n <= 8; ++n) {
        faelle.push_back({{4, 5}, n, false});
    }
    faelle.push_back({{7, 2}, 3, false});
    faelle.push_back({{7, 2}, 8, false});
    faelle.push_back({{2, 2}, 4, true});
    faelle.push_back({{4, 5}, 8, true});
    return faelle;
}

class ZeichnenZiffer : public Zeichnen, public testing::TestWithParam<Ziffernfall> {};

// Running, so that no picture hides what is written in the cell.
TEST_P(ZeichnenZiffer, StehtInIhremFeldUndSonstNichts) {
    const auto& [zelle, zahl, mine] = GetParam();
    testhilfe::starteMitMinen(10, 10, {});
    // These offsets move the three cells apart and wrap one of them: column 7 goes to (6 + 6) % 10
    // + 1 = 3, so (7,2) is centred at (66,110).
    VersatzX = 6;
    VersatzY = 3;
    TFeld& f = Spielfeld(zelle.first, zelle.second);
    f.Aufgedeckt = true;
    f.Mine = mine;
    // The count is set by hand and need not fit the neighbours, so each digit can be tried without
    // laying mines for it.
    f.Minenzahl = zahl;
    const QImage& ist = male();
    const Erwartung e = erwarteteFlaeche();
    ASSERT_EQ(e.ziffern.size(), mine ? 0u : 1u);
    for (const auto& z : e.ziffern) {
        EXPECT_EQ(ziffernfehler(ist, z), "");
    }
    // On a revealed mine no box is skipped, so this comparison is what finds a digit written
    // there.
    EXPECT_EQ(abweichungen(ist, e), "");
}

INSTANTIATE_TEST_SUITE_P(ZeichnenBrett10, ZeichnenZiffer, testing::ValuesIn(ziffernfaelle()));

// ---- Pictures stay inside their own cell and off every cell around it.

struct Bildfall {
    Bild bild;
    bool quadrat;
    friend std::ostream& operator<<(std::ostream& o, const Bildfall& f) {
        return o << name(f.bild) << " on " << (f.quadrat ? "square" : "octagon");
    }
};

// Does without Zeichnen because it examines only the loaded pictures and touches neither the game
// nor the window.
class ZeichnenBildlage : public testing::TestWithParam<Bildfall> {};

TEST_P(ZeichnenBildlage, DeckbarePixelNurInDerEigenenForm) {
    const auto [b, quadrat] = GetParam();
    const QImage& q = bild(b);
    // The loops below use a fixed 16, so a picture of another size, or one that failed to load,
    // has to stop here.
    ASSERT_EQ(q.size(), QSize(16, 16));
    // With the centre at (0,0) the corner is already the offset from the centre, the form in which
    // inForm expects its coordinates.
    const QPoint ecke = bildEcke(b, QPoint(0, 0));
    int deckend = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int alpha = qAlpha(q.pixel(x, y));
            ASSERT_TRUE(alpha == 0 || alpha == 255) << "blended pixel (" << x << ',' << y << ')';
            if (alpha == 0) {
                continue;
            }
            ++deckend;
            const int dx = ecke.x() + x;
            const int dy = ecke.y() + y;
            EXPECT_TRUE(inForm(quadrat, dx, dy)) << "(" << x << ',' << y << ") leaves the cell";
            // The shape of a cell one step away flips exactly when the step is orthogonal.
            for (int a = -1; a <= 1; ++a) {
                for (int c = -1; c <= 1; ++c) {
                    if (a == 0 && c == 0) {
                        continue;
                    }
                    // From a square, the step (1,0) has the odd sum 1 and leads to an octagon,
                    // while (1,-1) has the sum 0 and leads to a square. Comparing with != 0 also
                    // works for negative sums, where the remainder is -1.
                    const bool nachbarQuadrat = quadrat != ((a + c) % 2 != 0);
                    // Subtracting the step re-centres the pixel on the neighbour. At dx = -8 a
                    // pixel is still inside a square, but seen from the left octagon it is at -8 +
                    // 22 = 14 and belongs to that one too, so a picture on a square must leave
                    // this column transparent.
                    EXPECT_FALSE(inForm(nachbarQuadrat, dx - a * Abstand, dy - c * Abstand))
                        << "(" << x << ',' << y << ") lies on the cell at " << a << ',' << c;
                }
            }
        }
    }
    // A wholly transparent picture would pass the checks in the loop, so a minimum of visible
    // pixels is required.
    EXPECT_GT(deckend, 20);
}

INSTANTIATE_TEST_SUITE_P(ZeichnenBilder, ZeichnenBildlage,
                         testing::Values(Bildfall{Flagge, true}, Bildfall{Flagge, false},
                                         Bildfall{FalscheFlagge, true},
                                         Bildfall{FalscheFlagge, false}, Bildfall{MineBild, true},
                                         Bildfall{MineBild, false}));

// ---- Painting only reads the board in play, writes only the surface, and changes no state.

struct Rand {
    int groesse, vx, vy;
    friend std::ostream& operator<<(std::ostream& o, const Rand& r) {
        return o << r.groesse << 'x' << r.groesse << " offset " << r.vx << ',' << r.vy;
    }
};

class ZeichnenZustand : public Zeichnen, public testing::TestWithParam<Rand> {};

TEST_P(ZeichnenZustand, LiestNurDasSpielUndAendertNichts) {
    const Rand& r = GetParam();
    // The small board brings a loss with all three pictures; the larger ones get a scattered set
    // of mines, one flag and one revealed cell.
    if (r.groesse == 10) {
        richteEin(Ausgang::Verloren);
    } else {
        testhilfe::starteMitMinen(r.groesse, r.groesse, streuminen(r.groesse));
        Spielfeld(1, 1).Markiert = true;
        Spielfeld(2, 3).Aufgedeckt = true;
    }
    VersatzX = r.vx;
    VersatzY = r.vy;
    // Cells beyond the board that would show up red and pictured if they were painted.
    for (int i = 1; i <= MaxGroesse; ++i) {
        for (int j = 1; j <= MaxGroesse; ++j) {
            // Either coordinate beyond the board is enough, so the strips to the right and below
            // are filled as well as the corner. This happens before the snapshot, so it does not
            // count as a change made by painting.
            if (i > Breite || j > Hoehe) {
                Spielfeld(i, j) = TFeld{8, true, 5, true, true, 2};
            }
        }
    }
    Form1->imFeld->resize((Breite + 1) * Abstand, (Hoehe + 1) * Abstand);
    // Mark the whole bitmap, so that anything painted beyond the surface shows.
    const QColor marke(1, 2, 3);
    ui::Canvas& c = Form1->imFeld->canvas();
    c.brushColor = marke;
    c.fillRect(0, 0, Form1->imFeld->bitmap().width(), Form1->imFeld->bitmap().height());

    // Taken after the last change to the game and just before painting, so only zeichneFeld lies
    // between it and the second snapshot in the next check.
    const Spielstand vorher;
    Form1->zeichneFeld();
    EXPECT_EQ(unterschiede(vorher, Spielstand{}), "");

    const QImage& ist = Form1->imFeld->bitmap();
    EXPECT_EQ(abweichungen(ist, erwarteteFlaeche()), "");
    int draussen = 0;
    for (int y = 0; y < ist.height(); ++y) {
        for (int x = 0; x < ist.width(); ++x) {
            const bool flaeche = x < (Breite + 1) * Abstand && y < (Hoehe + 1) * Abstand;
            // Counts pixels outside the surface that lost the mark. If the bitmap is exactly as
            // large as the surface there are none to look at, and the count stays 0.
            draussen += !flaeche && (ist.pixel(x, y) & 0xFFFFFFu) != (marke.rgb() & 0xFFFFFFu);
        }
    }
    EXPECT_EQ(draussen, 0) << "pixels changed beyond the board surface";
}

// Each size is tried with an offset of size - 1 in at least one direction, where nearly all cells
// wrap around the edge.
INSTANTIATE_TEST_SUITE_P(ZeichnenBretter, ZeichnenZustand,
                         testing::Values(Rand{10, 0, 0}, Rand{10, 9, 9}, Rand{10, 4, 7},
                                         Rand{18, 17, 5}, Rand{24, 23, 23}));

} // namespace
