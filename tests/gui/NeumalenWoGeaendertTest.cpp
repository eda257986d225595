// Repainting where the board changed: after every step the board surface is, pixel for pixel,
// what painting the whole board gives, and the window shows only the boxes that changed.
#include "Hilfen.h"
#include "Orakel.h"
#include "Unit1.h"
#include "game/Spielfeld.h"
#include "platform/Image.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QTest>

#include <qpa/qplatformbackingstore.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace game;

namespace {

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

void lassMalen() {
    for (int k = 0; k < 3; ++k) {
        QCoreApplication::processEvents();
    }
}

// Made larger than its picture, the control shows the picture and beyond it the window colour.
TEST(BildKontrolle, GroesserAlsDasBildJenseitsDieFensterfarbe) {
    constexpr int W = 40;
    constexpr int H = 30;
    ui::Image im(nullptr);
    im.resize(W, H);
    ui::Canvas& c = im.canvas();
    c.brushColor = QColor(10, 20, 230);
    c.fillRect(0, 0, W, H);
    c.brushColor = QColor(220, 10, 10);
    c.rectangle(5, 5, 15, 15);
    im.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&im));
    im.resize(W + 9, H + 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return aufDemSchirm(&im).size() == im.size(); }));
    lassMalen();
    const QImage bild = aufDemSchirm(&im);
    const QRgb fenster = im.palette().window().color().rgb();
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            const QRgb soll = x < W && y < H ? im.bitmap().pixel(x, y) : fenster;
            ASSERT_EQ(bild.pixel(x, y), soll) << x << ',' << y;
        }
    }
}

// A flag set and taken away again shows the cell's box anew, not the board.
TEST(BrettNeuMalen, EineFlaggeZeigtNurIhreZelleNeu) {
    testhilfe::neuesSpielMitMinen(24, {{1, 1}});
    MausGedrueckt = false;
    lassMalen();
    Malbereiche m;
    Form1->imFeld->installEventFilter(&m);
    for (const auto& [c, r] : {testhilfe::Zelle{12, 12}, testhilfe::Zelle{12, 13}}) {
        const QPoint p = testhilfe::mitte(c, r);
        // A square's shape and the flag that reaches a row below it; an octagon's shape.
        const QRect kasten = Spielfeld(c, r).Nachbarn == 4 ? QRect(p.x() - 8, p.y() - 8, 16, 17)
                                                           : QRect(p.x() - 14, p.y() - 14, 29, 29);
        for (const bool gesetzt : {true, false}) {
            m.bereiche.clear();
            testhilfe::klick(ui::MouseButton::Right, p);
            ASSERT_EQ(Spielfeld(c, r).Markiert, gesetzt);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !m.bereiche.empty(); }));
            lassMalen();
            const QRegion bereich = m.alle();
            EXPECT_EQ(bereich.subtracted(kasten), QRegion())
                << "shown beyond the cell, " << bereich.boundingRect().width() << " x "
                << bereich.boundingRect().height() << " pixels";
            EXPECT_EQ(aufDemSchirm(Form1->imFeld),
                      Form1->imFeld->bitmap().copy(Form1->imFeld->rect()));
        }
    }
    Form1->imFeld->removeEventFilter(&m);
}

// The board surface now, and as painting the whole board gives it: painted over by anything
// else, the surface is painted whole by the next call.
std::string gegenGanzNeu() {
    const QRect flaeche = Form1->imFeld->rect() & Form1->imFeld->bitmap().rect();
    const QImage ist = Form1->imFeld->bitmap().copy(flaeche);
    ui::Canvas& c = Form1->imFeld->canvas();
    c.brushColor = QColor(1, 2, 3);
    c.fillRect(0, 0, flaeche.width(), flaeche.height());
    Form1->zeichneFeld();
    const QImage ganz = Form1->imFeld->bitmap().copy(flaeche);
    std::ostringstream s;
    int anzahl = 0;
    for (int y = 0; y < ist.height(); ++y) {
        for (int x = 0; x < ist.width(); ++x) {
            if (ist.pixel(x, y) != ganz.pixel(x, y) && ++anzahl <= 5) {
                s << " (" << x << ',' << y << ')';
            }
        }
    }
    if (anzahl == 0) {
        return {};
    }
    // For a look at what went wrong: the surface as it was, and as the whole board paints.
    ist.save(QStringLiteral("neu-malen-ist.png"));
    ganz.save(QStringLiteral("neu-malen-ganz.png"));
    return std::to_string(anzahl) +
           " pixels differ (neu-malen-ist.png, neu-malen-ganz.png):" + s.str();
}

// Random games, each step a move (also onto the board's edges and off the cells), a scroll or a
// new game; in half of the games the player knows the mines and plays on to a win, in the
// others mostly to a loss. OKTAQUAD_SEED replays a run.
TEST(BrettNeuMalen, NachJedemSchrittWieGanzNeuGemalt) {
    const char* vorgabe = std::getenv("OKTAQUAD_SEED");
    const unsigned saat = vorgabe ? static_cast<unsigned>(std::strtoul(vorgabe, nullptr, 10))
                                  : std::random_device{}();
    std::cout << "seed " << saat << " (OKTAQUAD_SEED=" << saat << " replays it)\n";
    std::mt19937 zufall(saat);
    const auto wuerfel = [&](int n) {
        return static_cast<int>(zufall() % static_cast<unsigned>(n));
    };
    int partiell = 0;
    int gewonnen = 0;
    int verloren = 0;
    bool kennt = false;
    std::string verlauf;
    for (int schritt = 0; schritt < 1500; ++schritt) {
        const auto davor = Form1->imFeld->canvas().drawings();
        const int art = wuerfel(100);
        if (schritt == 0 || wuerfel(400) == 0 || (!SpielLaeuft && art < 30)) {
            const int groesse = std::vector<int>{10, 18, 24}[static_cast<std::size_t>(wuerfel(3))];
            std::vector<testhilfe::Zelle> minen;
            for (int k = 0; k < groesse * groesse / 8; ++k) {
                minen.emplace_back(1 + wuerfel(groesse), 1 + wuerfel(groesse));
            }
            std::sort(minen.begin(), minen.end());
            minen.erase(std::unique(minen.begin(), minen.end()), minen.end());
            testhilfe::neuesSpielMitMinen(groesse, minen);
            kennt = wuerfel(2) == 0;
            verlauf += " new" + std::to_string(groesse);
        } else if (art < 12) {
            ui::SpeedButton* pfeile[] = {Form1->sb1, Form1->sb2, Form1->sb3, Form1->sb4};
            pfeile[wuerfel(4)]->click();
            verlauf += " scroll";
        } else {
            int c = 1 + wuerfel(Breite);
            int r = 1 + wuerfel(Hoehe);
            ui::MouseButton knopf =
                wuerfel(3) == 0 ? ui::MouseButton::Right : ui::MouseButton::Left;
            if (kennt) {
                // A cell still to play: a mine to flag, another cell to reveal.
                for (int k = 0; k < Breite * Hoehe; ++k) {
                    const TFeld& f = Spielfeld(c, r);
                    if (f.Mine ? !f.Markiert : !f.Aufgedeckt) {
                        break;
                    }
                    c = c % Breite + 1;
                    r = c == 1 ? r % Hoehe + 1 : r;
                }
                knopf = Spielfeld(c, r).Mine || Spielfeld(c, r).Markiert ? ui::MouseButton::Right
                                                                         : ui::MouseButton::Left;
            }
            QPoint p = testhilfe::mitte(c, r) + QPoint(wuerfel(19) - 9, wuerfel(19) - 9);
            if (!kennt && wuerfel(20) == 0) {
                p = QPoint(wuerfel(Form1->imFeld->width()), wuerfel(Form1->imFeld->height()));
            }
            const bool lief = SpielLaeuft;
            testhilfe::klick(knopf, p);
            gewonnen += lief && Form1->sbNeuesSpiel->caption() == QStringLiteral("Gewonnen!");
            verloren += lief && Form1->sbNeuesSpiel->caption() == QStringLiteral("Verloren!");
            verlauf += (knopf == ui::MouseButton::Left ? " L" : " R") + std::to_string(p.x()) +
                       ',' + std::to_string(p.y());
        }
        // Fewer drawings than cells: only where the board changed.
        const auto zeichnungen = Form1->imFeld->canvas().drawings() - davor;
        partiell += zeichnungen > 0 && zeichnungen < static_cast<unsigned>(Breite * Hoehe);
        const std::string fehler = gegenGanzNeu();
        ASSERT_EQ(fehler, "") << "seed " << saat << ", step " << schritt << ", after"
                              << verlauf.substr(verlauf.size() > 300 ? verlauf.size() - 300 : 0);
    }
    EXPECT_GT(partiell, 500) << "seed " << saat;
    EXPECT_GT(gewonnen, 0) << "seed " << saat;
    EXPECT_GT(verloren, 0) << "seed " << saat;
}

} // namespace
