// Bitmaps whose rows get their pixels only when drawn on: the drawings, and what the control
// shows, against the same drawings on a bitmap whose rows all had their pixels first.
#include "platform/Canvas.h"
#include "platform/Image.h"

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int W = 40;
constexpr int H = 30;
const QColor Weiss(Qt::white);
const QColor Rot(220, 10, 10);
const QColor Blau(10, 20, 230);
const QColor Gruen(10, 180, 40);

using Schritt = std::function<void(ui::Canvas&)>;

Schritt fuelle(QColor farbe, int x1, int y1, int x2, int y2) {
    return [=](ui::Canvas& c) {
        c.brushColor = farbe;
        c.fillRect(x1, y1, x2, y2);
    };
}

Schritt rechteck(QColor fuellung, QColor rand, int x1, int y1, int x2, int y2) {
    return [=](ui::Canvas& c) {
        c.brushColor = fuellung;
        c.penColor = rand;
        c.rectangle(x1, y1, x2, y2);
    };
}

Schritt achteck(QColor fuellung, QColor rand, int x, int y) {
    return [=](ui::Canvas& c) {
        const std::array<QPoint, 8> ecken{{{x - 4, y - 7},
                                           {x + 4, y - 7},
                                           {x + 7, y - 4},
                                           {x + 7, y + 4},
                                           {x + 4, y + 7},
                                           {x - 4, y + 7},
                                           {x - 7, y + 4},
                                           {x - 7, y - 4}}};
        c.brushColor = fuellung;
        c.penColor = rand;
        c.polygon(ecken);
    };
}

Schritt text(int x, int y) {
    return [=](ui::Canvas& c) {
        c.brushColor = Gruen;
        c.fontColor = Rot;
        c.textOut(x, y, QStringLiteral("8"));
    };
}

// A picture of opaque and transparent pixels.
Schritt bild(int x, int y) {
    return [=](ui::Canvas& c) {
        QImage b(6, 8, QImage::Format_ARGB32);
        for (int r = 0; r < b.height(); ++r) {
            for (int s = 0; s < b.width(); ++s) {
                b.setPixel(s, r, (r + s) % 3 == 0 ? qRgba(0, 0, 0, 0) : qRgb(r * 30, 90, s * 40));
            }
        }
        c.draw(x, y, b);
    };
}

struct Fall {
    std::string name;
    std::vector<Schritt> schritte;
    int fertig; // rows that must hold pixels afterwards: none beyond what was drawn on
};

std::ostream& operator<<(std::ostream& os, const Fall& f) {
    return os << f.name;
}

std::vector<Fall> faelle() {
    return {
        {"WeissBisUnten", {fuelle(Weiss, 0, 0, W, H)}, 0},
        {"VonObenHerAusserhalbBegonnen", {fuelle(Rot, -3, -7, W + 2, H + 9)}, 0},
        // A fill recorded for the rows below, a shape across the boundary, then fills of
        // part of the rows, the last beginning below the rows with pixels.
        {"FormUeberDieGrenzeUndZweiteFuellung",
         {fuelle(Weiss, 0, 0, W, H), fuelle(Rot, 0, 0, 20, 10), achteck(Gruen, Blau, 20, 12),
          fuelle(Blau, -5, 15, W + 5, H + 10), fuelle(Gruen, 0, 25, W, H)},
         25},
        {"FuellungUnterhalbDerZeilenMitPixeln",
         {fuelle(Rot, 0, 0, 10, 4), fuelle(Blau, 0, 12, W, H + 1),
          rechteck(Gruen, Rot, 0, 0, 5, 3)},
         12},
        {"FuellungNichtBisUnten",
         {rechteck(Blau, Rot, 2, 2, 12, 10), fuelle(Rot, 0, 5, W, H - 1)},
         H - 1},
        {"FuellungNichtInVollerBreite", {fuelle(Gruen, 0, 0, W, 6), fuelle(Blau, 1, 8, W, H)}, H},
        {"TextUndBildAmUnterenRand", {fuelle(Rot, 0, 0, W, H), text(2, H - 5), bild(30, H - 4)}, H},
        {"FormenGanzAusserhalb",
         {fuelle(Rot, 0, 0, W, H), rechteck(Blau, Gruen, 0, H + 2, 10, H + 10),
          achteck(Blau, Gruen, 20, -9), bild(3, H), text(5, -200)},
         0},
    };
}

// Lists the pixels of the top-left part of `soll` that `ist` shows differently; empty when
// all match.
std::string abweichungen(const QImage& ist, const QImage& soll) {
    if (ist.size() != soll.size()) {
        return "size differs";
    }
    std::ostringstream s;
    int anzahl = 0;
    for (int y = 0; y < ist.height(); ++y) {
        for (int x = 0; x < ist.width(); ++x) {
            const QRgb a = ist.pixel(x, y) & 0xFFFFFFu;
            const QRgb b = soll.pixel(x, y) & 0xFFFFFFu;
            if (a != b && ++anzahl <= 6) {
                s << " (" << x << ',' << y << ") is " << std::hex << a << " not " << b << std::dec
                  << ';';
            }
        }
    }
    return anzahl == 0 ? std::string() : std::to_string(anzahl) + " pixels differ:" + s.str();
}

class Zeilen : public testing::TestWithParam<Fall> {
  protected:
    // The same drawings on a white bitmap whose rows all had their pixels first.
    static QImage soll() {
        ui::Bitmap b(W, H, Weiss);
        b.ganz();
        ui::Canvas c([&b]() -> ui::Bitmap& { return b; });
        for (const Schritt& s : GetParam().schritte) {
            s(c);
        }
        return b.ganz();
    }
};

TEST_P(Zeilen, GleichenDemGanzGefuelltenBildUndBleibenUnberuehrt) {
    ui::Bitmap b(W, H, Weiss);
    ui::Canvas c([&b]() -> ui::Bitmap& { return b; });
    for (const Schritt& s : GetParam().schritte) {
        s(c);
    }
    EXPECT_EQ(b.fertig(), GetParam().fertig);

    QImage gezeigt(W, H, QImage::Format_RGB32);
    gezeigt.fill(Qt::black);
    {
        QPainter p(&gezeigt);
        b.zeige(p, gezeigt.rect());
    }
    EXPECT_EQ(abweichungen(gezeigt, soll()), "") << "shown";
    EXPECT_EQ(b.fertig(), GetParam().fertig) << "showing gave rows their pixels";
    EXPECT_EQ(abweichungen(b.ganz(), soll()), "") << "whole bitmap";
    EXPECT_EQ(b.fertig(), H);
}

TEST_P(Zeilen, ZeigtDasBildImSteuerelement) {
    ui::Image im(nullptr);
    im.resize(W, H);
    for (const Schritt& s : GetParam().schritte) {
        s(im.canvas());
    }
    const QImage erwartet = soll();
    EXPECT_EQ(abweichungen(im.grab().toImage(), erwartet), "") << "shown at full size";
    // Made smaller, the control shows the top-left part of its bitmap.
    im.resize(W - 7, H - 5);
    EXPECT_EQ(abweichungen(im.grab().toImage(), erwartet.copy(0, 0, W - 7, H - 5)), "")
        << "shown smaller";
    EXPECT_EQ(abweichungen(im.bitmap(), erwartet), "") << "bitmap";
}

INSTANTIATE_TEST_SUITE_P(Bitmap, Zeilen, testing::ValuesIn(faelle()),
                         [](const testing::TestParamInfo<Fall>& i) { return i.param.name; });

// Counts the paint events a widget receives.
struct Malzaehler : QObject {
    int anzahl = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        anzahl += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Drawings come in bursts within one pass of the event loop; each burst must reach the screen,
// also the first after the control was hidden.
TEST(BitmapZeigen, JedeRundeZeichnungenWirdGezeigt) {
    ui::Image im(nullptr);
    im.resize(W, H);
    Malzaehler z;
    im.installEventFilter(&z);
    im.canvas().brushColor = Rot;
    im.canvas().fillRect(0, 0, W, H);
    im.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&im));
    ASSERT_TRUE(QTest::qWaitFor([&z] { return z.anzahl > 0; }));
    for (int runde = 0; runde < 3; ++runde) {
        QCoreApplication::processEvents();
        const int vorher = z.anzahl;
        im.canvas().brushColor = runde % 2 == 0 ? Blau : Gruen;
        im.canvas().fillRect(0, 0, 5, 5);
        im.canvas().fillRect(5, 5, 10, 10);
        EXPECT_TRUE(QTest::qWaitFor([&] { return z.anzahl > vorher; })) << "round " << runde;
    }
    EXPECT_EQ(im.grab().toImage().pixelColor(7, 7), Blau);
}

} // namespace
