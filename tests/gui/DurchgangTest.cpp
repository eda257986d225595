// What a pass of drawings changed: the part of the bitmap the control shows anew must hold every
// pixel that changed, and no more than the drawings that differ; the control then repaints just
// that part, and whatever it paints comes from the bitmap.
#include "Hilfen.h"
#include "Orakel.h"
#include "Unit1.h"
#include "game/Spielfeld.h"
#include "platform/Canvas.h"
#include "platform/Image.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <qpa/qplatformbackingstore.h>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace game;

namespace {

constexpr int W = 40;
constexpr int H = 30;
const std::array<QColor, 4> Farben{QColor(200, 200, 200), QColor(220, 10, 10), QColor(10, 20, 230),
                                   QColor(10, 180, 40)};

// A picture of opaque and transparent pixels, made once so that every drawing of it is the
// same picture.
const QImage& bildchen(int nummer) {
    static const std::array<QImage, 2> bilder = [] {
        std::array<QImage, 2> b;
        for (int n = 0; n < 2; ++n) {
            QImage& bn = b[static_cast<std::size_t>(n)];
            bn = QImage(6, 8, QImage::Format_ARGB32);
            for (int r = 0; r < 8; ++r) {
                for (int s = 0; s < 6; ++s) {
                    bn.setPixel(
                        s, r, (r + s + n) % 3 == 0 ? qRgba(0, 0, 0, 0) : qRgb(r * 30, 90, n * 200));
                }
            }
        }
        return b;
    }();
    return bilder[static_cast<std::size_t>(nummer)];
}

enum Art { Fuellung, Rechteck, Achteck, Text, Bild, Dreieck };

// One drawing, as data, so that a pass can be changed a little for the next.
struct Zug {
    Art art;
    int x, y, b, h;
    int farbe, rand; // indices into Farben; for a text its digit is `rand`
    bool operator==(const Zug&) const = default;
};

void zeichne(ui::Canvas& c, const Zug& z) {
    c.brushColor = Farben[static_cast<std::size_t>(z.farbe)];
    if (z.art != Text) { // a text's `rand` is its digit, not a colour
        c.penColor = Farben[static_cast<std::size_t>(z.rand)];
    }
    switch (z.art) {
    case Fuellung:
        c.fillRect(z.x, z.y, z.x + z.b, z.y + z.h);
        break;
    case Rechteck:
        c.rectangle(z.x, z.y, z.x + z.b, z.y + z.h);
        break;
    case Achteck: {
        const int r = z.b / 2 + 2;
        const int k = r / 2;
        const std::array<QPoint, 8> ecken{{{z.x - k, z.y - r},
                                           {z.x + k, z.y - r},
                                           {z.x + r, z.y - k},
                                           {z.x + r, z.y + k},
                                           {z.x + k, z.y + r},
                                           {z.x - k, z.y + r},
                                           {z.x - r, z.y + k},
                                           {z.x - r, z.y - k}}};
        c.polygon(ecken);
        break;
    }
    case Text:
        c.fontColor = Farben[static_cast<std::size_t>((z.farbe + 1) % 4)];
        c.textOut(z.x, z.y, QString::number(z.rand + 1));
        break;
    case Bild:
        c.draw(z.x, z.y, bildchen(z.rand % 2));
        break;
    case Dreieck: {
        // Pointing up or down: the same box and colours either way.
        c.penColor = c.brushColor;
        const std::array<QPoint, 3> auf{
            {{z.x, z.y + z.h}, {z.x + z.b / 2, z.y}, {z.x + z.b, z.y + z.h}}};
        const std::array<QPoint, 3> ab{{{z.x, z.y}, {z.x + z.b, z.y}, {z.x + z.b / 2, z.y + z.h}}};
        c.polygon(z.rand % 2 == 0 ? auf : ab);
        break;
    }
    }
}

// What a control shows of the bitmap, without giving its rows their pixels.
QImage gezeigt(const ui::Bitmap& b) {
    QImage bild(W, H, QImage::Format_RGB32);
    bild.fill(Qt::black);
    QPainter p(&bild);
    b.zeige(p, bild.rect());
    return bild;
}

// Every pixel that differs between the two pictures lies in `r`; else the first few that do not.
std::string ausserhalb(const QImage& vorher, const QImage& nachher, const QRegion& r) {
    std::ostringstream s;
    int anzahl = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (vorher.pixel(x, y) != nachher.pixel(x, y) && !r.contains(QPoint(x, y)) &&
                ++anzahl <= 4) {
                s << " (" << x << ',' << y << ')';
            }
        }
    }
    return anzahl == 0 ? std::string()
                       : std::to_string(anzahl) + " changed pixels not shown anew:" + s.str();
}

struct Fall {
    std::string name;
    std::vector<Zug> erster, zweiter;
    QRegion hoechstens; // the part shown anew lies within this
    QRegion mindestens; // and covers this
};

std::ostream& operator<<(std::ostream& os, const Fall& f) {
    return os << f.name;
}

const Zug Grund{Fuellung, 0, 0, W, H, 0, 0};
const Zug RotesRechteck{Rechteck, 5, 5, 10, 10, 1, 2};
const Zug BlauesRechteck{Rechteck, 10, 10, 20, 12, 2, 1};
const Zug Achteck1{Achteck, 28, 12, 10, 0, 3, 3};
const Zug Ziffer{Text, 2, 14, 0, 0, 2, 0};
const Zug Bild1{Bild, 20, 3, 0, 0, 0, 0};

std::vector<Fall> faelle() {
    Zug gruenesRechteck = RotesRechteck;
    gruenesRechteck.farbe = 3;
    Zug andereZiffer = Ziffer;
    andereZiffer.rand = 6;
    std::vector<Zug> verschoben;
    for (Zug z : {Grund, RotesRechteck, Achteck1, Ziffer}) {
        z.x += z.art == Fuellung ? 0 : 1;
        verschoben.push_back(z);
    }
    const std::vector<Zug> brett{Grund, RotesRechteck, Achteck1, Ziffer};
    return {
        {"DasselbeNochmal", brett, brett, QRegion(), QRegion()},
        {"EineFarbeGeaendert",
         brett,
         {Grund, gruenesRechteck, Achteck1, Ziffer},
         QRect(5, 5, 10, 10),
         QRect(5, 5, 10, 10)},
        {"BildDazu",
         brett,
         {Grund, RotesRechteck, Bild1, Achteck1, Ziffer},
         QRect(20, 3, 6, 8),
         QRect(20, 3, 6, 8)},
        {"BildWeg",
         {Grund, RotesRechteck, Bild1, Achteck1, Ziffer},
         brett,
         QRect(20, 3, 6, 8),
         QRect(20, 3, 6, 8)},
        {"ZifferGeaendert",
         brett,
         {Grund, RotesRechteck, Achteck1, andereZiffer},
         QRect(0, 10, 16, 20),
         QRegion()},
        {"DreieckUmgedreht",
         {Grund, Zug{Dreieck, 4, 4, 20, 16, 1, 0}},
         {Grund, Zug{Dreieck, 4, 4, 20, 16, 1, 1}},
         QRect(4, 4, 21, 17),
         QRect(4, 4, 4, 4)},
        // Where two shapes overlap the later one wins: swapped, the overlap changes.
        {"ReihenfolgeVertauscht",
         {Grund, RotesRechteck, BlauesRechteck},
         {Grund, BlauesRechteck, RotesRechteck},
         QRect(5, 5, 25, 17),
         QRect(10, 10, 5, 5)},
        {"AllesVerschoben", brett, verschoben, QRect(0, 0, W, H), QRect(5, 5, 11, 10)},
        // Everything drawn before an opaque fill over all of it is gone: a pass that repainted
        // twice compares by its last repaint.
        {"ZweimalGemaltEinmalGemalt",
         {Grund, Bild1, RotesRechteck, Grund, RotesRechteck, Achteck1, Ziffer},
         brett,
         QRegion(),
         QRegion()},
        // The whole bitmap filled down to its bottom, where rows have no pixels yet.
        {"FuellungBisUntenNeueFarbe",
         {Zug{Fuellung, 0, 0, W, 10, 1, 0}, Zug{Fuellung, 0, 12, W + 5, H + 5, 2, 0}},
         {Zug{Fuellung, 0, 0, W, 10, 1, 0}, Zug{Fuellung, 0, 12, W + 5, H + 5, 3, 0}},
         QRect(0, 12, W, H - 12),
         QRect(0, 12, W, H - 12)},
    };
}

class ZweiDurchgaenge : public testing::TestWithParam<Fall> {};

TEST_P(ZweiDurchgaenge, ZeigenAllesGeaenderteUndNichtMehrAlsDieAnderenZeichnungen) {
    ui::Bitmap b(W, H, Qt::white);
    ui::Canvas c([&b]() -> ui::Bitmap& { return b; });
    for (const Zug& z : GetParam().erster) {
        zeichne(c, z);
    }
    b.durchgang();
    const QImage vorher = gezeigt(b);
    for (const Zug& z : GetParam().zweiter) {
        zeichne(c, z);
    }
    const QRegion r = b.durchgang();
    EXPECT_EQ(ausserhalb(vorher, gezeigt(b), r), "");
    EXPECT_EQ(r.subtracted(GetParam().hoechstens), QRegion()) << "shown anew beyond the change";
    EXPECT_EQ(GetParam().mindestens.subtracted(r), QRegion());
}

INSTANTIATE_TEST_SUITE_P(Bitmap, ZweiDurchgaenge, testing::ValuesIn(faelle()),
                         [](const testing::TestParamInfo<Fall>& i) { return i.param.name; });

// Random passes, each a small change of the one before: a drawing added, left out, changed,
// moved or swapped with its neighbour. Whatever the change, every changed pixel is shown anew,
// and a pass like the one before shows nothing anew.
TEST(BitmapDurchgaenge, ZufaelligeAenderungenZeigenJedesGeaendertePixel) {
    std::mt19937 zufall(20261214);
    const auto wuerfel = [&](int n) {
        return static_cast<int>(zufall() % static_cast<unsigned>(n));
    };
    const auto neuerZug = [&] {
        const Art art = static_cast<Art>(wuerfel(6));
        return Zug{
            art,        wuerfel(W + 10) - 5, wuerfel(H + 10) - 5, 1 + wuerfel(20), 1 + wuerfel(15),
            wuerfel(4), wuerfel(4)};
    };
    int leer = 0;
    for (int bitmap = 0; bitmap < 60; ++bitmap) {
        ui::Bitmap b(W, H, Qt::white);
        ui::Canvas c([&b]() -> ui::Bitmap& { return b; });
        std::vector<Zug> durchgang{Grund};
        for (int k = wuerfel(12); k >= 0; --k) {
            durchgang.push_back(neuerZug());
        }
        for (int runde = 0; runde < 25; ++runde) {
            const std::vector<Zug> davor = durchgang;
            const std::size_t stelle =
                static_cast<std::size_t>(wuerfel(static_cast<int>(durchgang.size())));
            switch (wuerfel(7)) {
            case 0:
                durchgang.insert(durchgang.begin() + static_cast<std::ptrdiff_t>(stelle),
                                 neuerZug());
                break;
            case 1:
                if (durchgang.size() > 1) {
                    durchgang.erase(durchgang.begin() + static_cast<std::ptrdiff_t>(stelle));
                }
                break;
            case 2:
                durchgang[stelle].farbe = wuerfel(4);
                durchgang[stelle].rand = wuerfel(4);
                break;
            case 3:
                durchgang[stelle].x += wuerfel(3) - 1;
                durchgang[stelle].y += wuerfel(3) - 1;
                break;
            case 4:
                if (stelle + 1 < durchgang.size()) {
                    std::swap(durchgang[stelle], durchgang[stelle + 1]);
                }
                break;
            default:
                break; // the same pass again
            }
            const QImage vorher = gezeigt(b);
            for (const Zug& z : durchgang) {
                zeichne(c, z);
            }
            const QRegion r = b.durchgang();
            ASSERT_EQ(ausserhalb(vorher, gezeigt(b), r), "")
                << "bitmap " << bitmap << ", round " << runde;
            if (runde > 0 && durchgang == davor) {
                ASSERT_TRUE(r.isEmpty()) << "bitmap " << bitmap << ", round " << runde;
                ++leer;
            }
        }
    }
    EXPECT_GT(leer, 100); // else the last check would hardly have run
}

// A pass that never ends, as when no event loop runs, keeps only so many drawings; what it
// changed is still all shown anew, and so is the next pass's.
TEST(BitmapDurchgaenge, EinEndloserDurchgangZeigtAllesGeaenderte) {
    ui::Bitmap b(W, H, Qt::white);
    ui::Canvas c([&b]() -> ui::Bitmap& { return b; });
    zeichne(c, Grund);
    b.durchgang();
    for (int runde = 0; runde < 2; ++runde) {
        const QImage vorher = gezeigt(b);
        for (int k = 0; k < 70000; ++k) {
            const int x = k * 7 % W;
            const int y = k / W % H;
            zeichne(c, Zug{Rechteck, x, y, 1, 1, (k + runde) % 4, (k + runde) % 4});
        }
        const QRegion r = b.durchgang();
        EXPECT_EQ(ausserhalb(vorher, gezeigt(b), r), "") << "round " << runde;
    }
}

// Records the region of every paint event of a widget.
struct Malbereiche : QObject {
    std::vector<QRegion> bereiche;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            bereiche.push_back(static_cast<QPaintEvent*>(e)->region());
        }
        return false;
    }
    QRegion alle() const {
        QRegion r;
        for (const QRegion& b : bereiche) {
            r += b;
        }
        return r;
    }
};

// What the window system gets of a control: its part of its window's backing store.
QImage aufDemSchirm(QWidget* w) {
    const QImage fenster = w->window()->backingStore()->handle()->toImage();
    return fenster.copy(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()))
        .convertToFormat(QImage::Format_RGB32);
}

// Lets the control finish its pass and paint what it asked for.
void lassMalen() {
    for (int k = 0; k < 3; ++k) {
        QCoreApplication::processEvents();
    }
}

TEST(BildDurchgang, MaltNurWasSichGeaendertHatUndAllesAusDerBitmap) {
    ui::Image im(nullptr);
    im.resize(W, H);
    const std::vector<Zug> brett{Grund, RotesRechteck, Achteck1, Ziffer};
    for (const Zug& z : brett) {
        zeichne(im.canvas(), z);
    }
    im.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&im));
    lassMalen();
    Malbereiche m;
    im.installEventFilter(&m);

    for (const Zug& z : {Grund, RotesRechteck, Bild1, Achteck1, Ziffer}) {
        zeichne(im.canvas(), z);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.bereiche.empty(); }));
    lassMalen();
    EXPECT_EQ(m.alle(), QRegion(QRect(20, 3, 6, 8)));
    EXPECT_EQ(aufDemSchirm(&im), im.bitmap());

    m.bereiche.clear();
    for (const Zug& z : {Grund, RotesRechteck, Bild1, Achteck1, Ziffer}) {
        zeichne(im.canvas(), z);
    }
    lassMalen();
    EXPECT_EQ(m.bereiche.size(), 0u) << "the same pass again painted";

    // Hidden, it is not painted; shown again, it paints everything from the bitmap, what
    // changed meanwhile and what did not.
    im.hide();
    for (const Zug& z : {Grund, BlauesRechteck, Achteck1}) {
        zeichne(im.canvas(), z);
    }
    lassMalen();
    im.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&im));
    lassMalen();
    ASSERT_FALSE(m.bereiche.empty());
    EXPECT_EQ(m.bereiche.back(), QRegion(im.rect()));
    EXPECT_EQ(aufDemSchirm(&im), im.bitmap());
}

// Made larger than its bitmap, the control is painted anew: the bitmap and beyond it the
// window colour.
TEST(BildDurchgang, GroesserAlsDieBitmapJenseitsDieFensterfarbe) {
    ui::Image im(nullptr);
    im.resize(W, H);
    for (const Zug& z : {Grund, RotesRechteck, Achteck1}) {
        zeichne(im.canvas(), z);
    }
    im.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&im));
    lassMalen();
    for (const Zug& z : {Grund, RotesRechteck, Bild1, Achteck1}) {
        zeichne(im.canvas(), z);
    }
    lassMalen();
    const QImage bitmap = im.bitmap().copy();
    im.resize(W + 9, H + 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return aufDemSchirm(&im).size() == im.size(); }));
    lassMalen();
    const QImage bild = aufDemSchirm(&im);
    const QRgb fenster = im.palette().window().color().rgb();
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            const QRgb soll = x < W && y < H ? bitmap.pixel(x, y) : fenster;
            ASSERT_EQ(bild.pixel(x, y), soll) << x << ',' << y;
        }
    }
}

// In the game: a flag set and taken away again repaints the cell's picture, not the board.
TEST(BrettDurchgang, EineFlaggeMaltNurIhreZelle) {
    testhilfe::neuesSpielMit(2, 0);
    testhilfe::starteMitMinen(24, 24, {{1, 1}});
    MausGedrueckt = false;
    Form1->zeichneFeld();
    lassMalen();
    Malbereiche m;
    Form1->imFeld->installEventFilter(&m);
    const QPoint p = testhilfe::mitte(12, 12);
    for (const bool gesetzt : {true, false}) {
        m.bereiche.clear();
        testhilfe::klick(ui::MouseButton::Right, p);
        ASSERT_EQ(Spielfeld(12, 12).Markiert, gesetzt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m.bereiche.empty(); }));
        lassMalen();
        const QRegion bereich = m.alle();
        EXPECT_EQ(bereich.subtracted(QRect(p.x() - 8, p.y() - 7, 16, 16)), QRegion())
            << "painted beyond the flag, " << bereich.boundingRect().width() << " x "
            << bereich.boundingRect().height() << " pixels";
        EXPECT_FALSE(bereich.isEmpty());
        EXPECT_EQ(aufDemSchirm(Form1->imFeld), Form1->imFeld->bitmap().copy(Form1->imFeld->rect()));
    }
    Form1->imFeld->removeEventFilter(&m);
}

} // namespace
