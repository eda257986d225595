// Pointer input on the board: tolerance, wrap, press/release pairing, outcome and whole games.
#include "Hilfen.h"
#include "Orakel.h"
#include "Unit1.h"
#include "game/Spielfeld.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>
#include <random>

using namespace game;
using testhilfe::klick;
using testhilfe::mitte;
using testhilfe::Zelle;
using ui::MouseButton;

namespace {

// A board of the given size with mines exactly where given, started by the new-game command.
void bereite(int groesse, const std::vector<Zelle>& minen) {
    MausGedrueckt = false; // a press left open by an earlier test
    // The size here is the edge length in cells, such as 10, 18 or 24, whereas neuesSpielMit takes
    // an index from 0 to 2 for the same sizes.
    testhilfe::neuesSpielMitMinen(groesse, minen);
}

// Scans the whole board, and the result is empty when no cell is flagged. A second flag is
// reported with EXPECT, since GoogleTest's ASSERT macros need a function that returns void; the
// scan then goes on and the last flag found is returned.
std::optional<Zelle> einzigeFlagge() {
    std::optional<Zelle> gefunden;
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j) {
            if (Spielfeld(i, j).Markiert) {
                EXPECT_FALSE(gefunden) << "more than one flag";
                gefunden = Zelle{i, j};
            }
        }
    }
    return gefunden;
}

struct Zaehlung {
    int flaggen = 0;
    // Cells that are revealed or flagged. A flag counts as cleared ground, which is why a won game
    // reaches 100 percent although its mines stay covered.
    int geraeumt = 0;
};

Zaehlung zaehle() {
    Zaehlung z;
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j) {
            z.flaggen += Spielfeld(i, j).Markiert ? 1 : 0;
            z.geraeumt += (Spielfeld(i, j).Aufgedeckt || Spielfeld(i, j).Markiert) ? 1 : 0;
        }
    }
    return z;
}

// The status strip against an independent count of the board.
void pruefeStatusleiste() {
    // The assertions below are fatal only for this helper: after a failure it returns, but the
    // calling test goes on.
    const Zaehlung z = zaehle();
    const int rest = AnzahlMinen - z.flaggen;
    // Whole-number division rounds down: on a board of 18 by 18 cells, 5 cleared cells give 500 /
    // 324, shown as 1 percent.
    const int prozent = z.geraeumt * 100 / (Breite * Hoehe);
    ASSERT_EQ(Form1->laBomben->caption(), QStringLiteral("Minen: %1").arg(rest));
    ASSERT_EQ(Form1->PBar1->position(), rest);
    ASSERT_EQ(Form1->PBar2->position(), prozent);
    ASSERT_EQ(Form1->laGebiet->caption(), QString::fromUtf8("Ges\u00e4ubert: %1%").arg(prozent));
}

// The centre of the one flag painted on the surface: the pennant's straight left edge lies in
// picture column 6 and its top in row 2; the picture sits at (x - 8, y - 7).
std::optional<QPoint> gemalteFlagge() {
    // The search takes the smallest x and y of all pure red pixels, so it needs exactly one flag
    // on the board and no exploded cell, which is painted in the same red. For a flag centred on
    // (198, 22) the red begins at x = 196 and y = 17, and adding 2 and 5 leads back to the centre.
    const QImage& bild = Form1->imFeld->bitmap();
    int minX = INT_MAX;
    int minY = INT_MAX;
    for (int y = 0; y < Form1->imFeld->height(); ++y) {
        for (int x = 0; x < Form1->imFeld->width(); ++x) {
            if (bild.pixelColor(x, y) == QColor(255, 0, 0)) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
            }
        }
    }
    if (minX == INT_MAX) {
        return std::nullopt;
    }
    return QPoint(minX + 2, minY + 5);
}

// A point in pixels of the board surface and the cell a right click there must flag; an empty cell
// means that the click hits nothing.
struct ToleranzFall {
    int x, y;
    std::optional<Zelle> zelle;
};

// GoogleTest finds this overload through the argument's namespace and prints the point for a
// failing case instead of the raw bytes of the struct.
void PrintTo(const ToleranzFall& f, std::ostream* os) {
    *os << "(" << f.x << "," << f.y << ")";
}

class Toleranz : public testing::TestWithParam<ToleranzFall> {};

// A click that hits no cell must still end the press, rewrite the strip and repaint the board, so
// those checks hold for every case. With two mines the strip reads 1 after a hit and 2 after a
// miss.
TEST_P(Toleranz, RechtsklickSetztFlaggeOderNichts) {
    const ToleranzFall& f = GetParam();
    bereite(10, {{10, 10}, {9, 9}});
    // Scribbles that only a rewrite of the strip and a repaint remove.
    Form1->laBomben->setCaption(QStringLiteral("x"));
    Form1->imFeld->canvas().brushColor = Qt::black;
    Form1->imFeld->canvas().fillRect(0, 0, 3, 3);

    klick(MouseButton::Right, f.x, f.y);
    EXPECT_EQ(einzigeFlagge(), f.zelle);
    EXPECT_FALSE(MausGedrueckt);
    EXPECT_EQ(Form1->laBomben->caption(), QStringLiteral("Minen: %1").arg(f.zelle ? 1 : 2));
    EXPECT_EQ(Form1->imFeld->bitmap().pixelColor(1, 1), QColor(200, 200, 200));
}

// Unscrolled, cell centres lie at multiples of 22, and a click counts up to 9 pixels away on both
// axes: 53 is 9 from 44 and hits, 54 is 10 away and misses. Positions beyond the edge wrap round:
// x = 5 is near column 0, which is column 10, and 236 is near 242, column 11, which is column 1.
// In the same way -31 and -13 are both 9 from -22, which stands for column or row 9.
INSTANTIATE_TEST_SUITE_P(
    Brett10, Toleranz,
    testing::Values(ToleranzFall{53, 35, Zelle{2, 2}}, ToleranzFall{35, 53, Zelle{2, 2}},
                    ToleranzFall{53, 53, Zelle{2, 2}}, ToleranzFall{54, 44, std::nullopt},
                    ToleranzFall{34, 44, std::nullopt}, ToleranzFall{44, 54, std::nullopt},
                    ToleranzFall{44, 34, std::nullopt}, ToleranzFall{11, 22, std::nullopt},
                    ToleranzFall{33, 22, std::nullopt}, ToleranzFall{22, 33, std::nullopt},
                    ToleranzFall{-11, 22, std::nullopt}, ToleranzFall{-33, 22, std::nullopt},
                    ToleranzFall{5, 22, Zelle{10, 1}}, ToleranzFall{236, 22, Zelle{1, 1}},
                    ToleranzFall{22, 5, Zelle{1, 10}}, ToleranzFall{22, 236, Zelle{1, 1}},
                    ToleranzFall{-22, 22, Zelle{9, 1}}, ToleranzFall{-31, -13, Zelle{9, 9}},
                    // 13 pixels beside an octagon's centre is within 9 of the square's
                    ToleranzFall{22 + 13, 44, Zelle{2, 2}}));

TEST(Maus, LinksAussenTrifftImmerDieVorletzteBildschirmspalte) {
    bereite(10, {{10, 10}});
    for (int vx = 0; vx < 10; ++vx) {
        ASSERT_EQ(VersatzX, vx);
        klick(MouseButton::Right, -22, 22);
        const auto flagge = einzigeFlagge();
        ASSERT_TRUE(flagge);
        // Adding 10 keeps the left side of the remainder from going negative: for vx = 9 it is 9
        // and gives cell 10, where -1 would give 0, which is no cell. For vx = 0 the result is
        // cell 9.
        EXPECT_EQ(*flagge, (Zelle{(9 - 1 - vx + 10) % 10 + 1, 1}));
        // ... which is the cell painted in screen column 9.
        EXPECT_EQ(gemalteFlagge(), QPoint(9 * 22, 22));
        // The second click takes the flag away again, because both einzigeFlagge and gemalteFlagge
        // expect at most one flag in the next pass.
        klick(MouseButton::Right, -22, 22);
        ASSERT_FALSE(einzigeFlagge());
        Form1->sb2->click();
    }
    EXPECT_EQ(VersatzX, 0);
}

TEST(Maus, NachBeliebigemScrollenTrifftDieGemalteZelle) {
    // The fixed seed, and the use of plain remainders instead of library distributions, give the
    // same clicks on every run and with every standard library.
    std::mt19937 zufall(2024);
    for (int groesse : {10, 18, 24}) {
        bereite(groesse, {{1, 1}});
        for (int runde = 0; runde < 40; ++runde) {
            for (int k = static_cast<int>(zufall() % 7); k > 0; --k) {
                ui::SpeedButton* pfeile[] = {Form1->sb1, Form1->sb2, Form1->sb3, Form1->sb4};
                pfeile[zufall() % 4]->click();
            }
            const int c = static_cast<int>(zufall() % static_cast<unsigned>(groesse)) + 1;
            const int r = static_cast<int>(zufall() % static_cast<unsigned>(groesse)) + 1;
            // The flag is set behind the game's back, so the counter must be matched by hand (one
            // mine less one flag is 0) and the board redrawn, or there would be no painted flag to
            // find.
            Spielfeld(c, r).Markiert = true;
            RestMinen = 0;
            Form1->zeichneFeld();
            const auto ort = gemalteFlagge();
            ASSERT_TRUE(ort);
            // Offsets from -9 to 9 cover the full tolerance on each axis. The click starts from
            // where the flag was painted, not from the scroll offsets, so drawing and hit testing
            // are checked against each other.
            const int dx = static_cast<int>(zufall() % 19) - 9;
            const int dy = static_cast<int>(zufall() % 19) - 9;
            klick(MouseButton::Right, ort->x() + dx, ort->y() + dy);
            ASSERT_FALSE(Spielfeld(c, r).Markiert) << groesse << " " << c << "," << r;
            ASSERT_EQ(RestMinen, 1);
        }
    }
}

// The cell under the release decides: the press at (44, 44) is over (2, 2), the release at (88,
// 110) over (4, 5).
TEST(Maus, DruckUeberEinerZelleLoslassenUeberEinerAnderen) {
    bereite(10, {{10, 10}});
    Form1->imFeldMouseDown(Form1->imFeld, MouseButton::Right, Qt::NoModifier, 44, 44);
    Form1->imFeldMouseUp(Form1->imFeld, MouseButton::Right, Qt::NoModifier, 88, 110);
    EXPECT_EQ(einzigeFlagge(), (Zelle{4, 5}));
}

// Both buttons share the one flag MausGedrueckt. The right release comes first, sets the flag on
// the cell and uses up the press, so the left release that follows finds no press and reveals
// nothing.
TEST(Maus, ZweiKnoepfeNurDasErsteLoslassenZieht) {
    bereite(10, {{10, 10}, {9, 9}});
    const QPoint p = mitte(3, 3);
    Form1->imFeldMouseDown(Form1->imFeld, MouseButton::Left, Qt::NoModifier, p.x(), p.y());
    Form1->imFeldMouseDown(Form1->imFeld, MouseButton::Right, Qt::NoModifier, p.x(), p.y());
    Form1->imFeldMouseUp(Form1->imFeld, MouseButton::Right, Qt::NoModifier, p.x(), p.y());
    Form1->imFeldMouseUp(Form1->imFeld, MouseButton::Left, Qt::NoModifier, p.x(), p.y());
    EXPECT_TRUE(Spielfeld(3, 3).Markiert);
    EXPECT_FALSE(Spielfeld(3, 3).Aufgedeckt);
    EXPECT_EQ(RestMinen, 1);
}

TEST(Maus, LoslassenOhneDruckZaehltNicht) {
    bereite(10, {{10, 10}});
    // This relies on bereite having cleared MausGedrueckt; a press left open would turn this
    // release into a move.
    Form1->imFeldMouseUp(Form1->imFeld, MouseButton::Left, Qt::NoModifier, 22, 22);
    EXPECT_FALSE(Spielfeld(1, 1).Aufgedeckt);
}

TEST(Maus, MittlererKnopfAendertNieEineZelle) {
    bereite(10, {{10, 10}, {5, 5}});
    // Steps 0 and 11 lie outside the ten columns and rows and wrap to 10 and 1, so the clicks
    // cover the wrapped positions as well.
    for (int s = 0; s <= 11; ++s) {
        for (int t = 0; t <= 11; ++t) {
            klick(MouseButton::Middle, s * 22, t * 22);
        }
    }
    EXPECT_TRUE(testhilfe::aufgedeckteZellen().empty());
    EXPECT_FALSE(einzigeFlagge());
    EXPECT_TRUE(SpielLaeuft);
}

TEST(Maus, DoppelklickRechtsSetztUndEntferntDieFlagge) {
    bereite(10, {{10, 10}});
    klick(MouseButton::Right, mitte(4, 4));
    EXPECT_TRUE(Spielfeld(4, 4).Markiert);
    klick(MouseButton::Right, mitte(4, 4));
    EXPECT_FALSE(Spielfeld(4, 4).Markiert);
    EXPECT_EQ(RestMinen, 1);
}

TEST(Maus, DoppelklickLinksDecktEinmalAuf) {
    bereite(10, {{5, 4}});
    klick(MouseButton::Left, mitte(4, 4)); // next to the mine: no cascade
    EXPECT_TRUE(Spielfeld(4, 4).Aufgedeckt);
    EXPECT_EQ(testhilfe::aufgedeckteZellen().size(), 1u);
    klick(MouseButton::Left, mitte(4, 4));
    EXPECT_EQ(testhilfe::aufgedeckteZellen().size(), 1u);
    EXPECT_TRUE(SpielLaeuft);
    EXPECT_EQ(Form1->laGebiet->caption(), QString::fromUtf8("Ges\u00e4ubert: 1%"));
}

TEST(Maus, VerlustBehaeltDieZaehlerDesVorigenZugs) {
    bereite(10, {{5, 5}, {7, 7}});
    klick(MouseButton::Right, mitte(1, 1));
    // This cell borders the mine at (5, 5), so it opens without a cascade and the game goes on.
    klick(MouseButton::Left, mitte(5, 6));
    const QString bomben = Form1->laBomben->caption();
    const QString gebiet = Form1->laGebiet->caption();
    const int p1 = Form1->PBar1->position();
    const int p2 = Form1->PBar2->position();
    ASSERT_EQ(bomben, QStringLiteral("Minen: 1"));

    klick(MouseButton::Left, mitte(5, 5));
    EXPECT_EQ(Form1->sbNeuesSpiel->caption(), QStringLiteral("Verloren!"));
    EXPECT_FALSE(SpielLaeuft);
    EXPECT_EQ(Form1->laBomben->caption(), bomben);
    EXPECT_EQ(Form1->laGebiet->caption(), gebiet);
    EXPECT_EQ(Form1->PBar1->position(), p1);
    EXPECT_EQ(Form1->PBar2->position(), p2);
    // The exploded cell is painted red (its corner pixel is outside the mine picture).
    const QPoint m = mitte(5, 5);
    EXPECT_EQ(Form1->imFeld->bitmap().pixelColor(m.x() - 8, m.y() - 8), QColor(255, 0, 0));

    // A finished game ignores the board; the arrows still scroll it.
    const TSpielfeld vorher = Spielfeld;
    klick(MouseButton::Left, mitte(1, 2));
    klick(MouseButton::Right, mitte(2, 2));
    EXPECT_TRUE(MausGedrueckt) << "a release while no game runs leaves the flag set";
    for (int i = 1; i <= 10; ++i) {
        for (int j = 1; j <= 10; ++j) {
            ASSERT_EQ(Spielfeld(i, j).Aufgedeckt, vorher(i, j).Aufgedeckt);
            ASSERT_EQ(Spielfeld(i, j).Markiert, vorher(i, j).Markiert);
        }
    }
    Form1->sb2->click();
    Form1->sb1->click();
    // mitte follows the scrolling, so the centre is asked for again: sb2 moved the picture one
    // cell to the right and sb1 one cell down, 22 pixels each.
    const QPoint n = mitte(5, 5);
    EXPECT_EQ(n, m + QPoint(22, 22));
    EXPECT_EQ(Form1->imFeld->bitmap().pixelColor(n.x() - 8, n.y() - 8), QColor(255, 0, 0));
    EXPECT_EQ(Form1->sbNeuesSpiel->caption(), QStringLiteral("Verloren!"));
}

TEST(Maus, GewinnZeigtGewonnen) {
    bereite(10, {{5, 5}});
    klick(MouseButton::Left, mitte(1, 1)); // opens every free cell
    // Revealing all free cells does not end the game; the mine must be flagged too. The 99
    // revealed cells and the one flag then make up the 100 percent.
    ASSERT_TRUE(SpielLaeuft);
    klick(MouseButton::Right, mitte(5, 5));
    EXPECT_EQ(Form1->sbNeuesSpiel->caption(), QStringLiteral("Gewonnen!"));
    EXPECT_EQ(Form1->laGebiet->caption(), QString::fromUtf8("Ges\u00e4ubert: 100%"));
    EXPECT_EQ(Form1->laBomben->caption(), QStringLiteral("Minen: 0"));
    EXPECT_FALSE(SpielLaeuft);
}

TEST(Pfeile, HinUndZurueckUndEinmalRundherum) {
    bereite(18, {{1, 1}});
    // A deep copy, which the repainting done by the arrows cannot change.
    const QImage start = Form1->imFeld->bitmap().copy();
    for (int k = 0; k < 4; ++k) {
        Form1->sb2->click();
    }
    EXPECT_EQ(VersatzX, 4);
    EXPECT_NE(Form1->imFeld->bitmap(), start);
    for (int k = 0; k < 4; ++k) {
        Form1->sb3->click();
    }
    EXPECT_EQ(VersatzX, 0);
    EXPECT_EQ(Form1->imFeld->bitmap(), start);
    // As many steps as the board has rows lead back to offset 0; one step back from there wraps to
    // 17.
    for (int k = 0; k < 18; ++k) {
        Form1->sb1->click();
    }
    EXPECT_EQ(VersatzY, 0);
    Form1->sb4->click();
    EXPECT_EQ(VersatzY, 17);
    Form1->sb3->click();
    EXPECT_EQ(VersatzX, 17);
    EXPECT_FALSE(MausGedrueckt);
}

// Presses and releases through the main window, as the window system delivers them; positions
// in the board surface's pixels.
void druecke(Qt::MouseButton knopf, QPoint p) {
    // The point may lie outside the surface. The event then goes to whatever is at that place in
    // the window, unless the board holds the pointer.
    QTest::mousePress(Form1->windowHandle(), knopf, {}, Form1->imFeld->mapTo(Form1, p));
}
void lasse(Qt::MouseButton knopf, QPoint p) {
    QTest::mouseRelease(Form1->windowHandle(), knopf, {}, Form1->imFeld->mapTo(Form1, p));
}

TEST(Halten, RechterDruckHaeltNicht) {
    bereite(10, {{10, 10}});
    druecke(Qt::RightButton, mitte(2, 2));
    EXPECT_TRUE(MausGedrueckt);
    lasse(Qt::RightButton, QPoint(-22, 22));
    EXPECT_FALSE(einzigeFlagge());
    EXPECT_TRUE(MausGedrueckt) << "the release never reached the board";
}

TEST(Halten, LinkerDruckHaeltBisZumLoslassen) {
    bereite(10, {{10, 10}, {10, 2}}); // (9, 2) borders a mine: no cascade
    druecke(Qt::LeftButton, mitte(2, 2));
    // A right click outside the board while the left button holds reaches the board.
    druecke(Qt::RightButton, QPoint(-22, 22));
    lasse(Qt::RightButton, QPoint(-22, 22));
    // The point (-22, 22) wraps to column 9, row 1. This right release has used up the press that
    // the left button began, so the left release over (9, 2) makes no move.
    EXPECT_EQ(einzigeFlagge(), (Zelle{9, 1}));
    lasse(Qt::LeftButton, QPoint(-22, 44));
    EXPECT_FALSE(Spielfeld(9, 2).Aufgedeckt) << "the first release made the move";
    // Released, the board holds nothing: a right press outside it no longer reaches it.
    druecke(Qt::RightButton, QPoint(-22, 66));
    EXPECT_FALSE(MausGedrueckt) << "the board still holds the pointer";
    lasse(Qt::RightButton, QPoint(-22, 66));
    EXPECT_EQ(einzigeFlagge(), (Zelle{9, 1}));

    // The same path without a right click in between: the held release now reaches the board and
    // opens the cell under it, not the one pressed.
    druecke(Qt::LeftButton, mitte(2, 2));
    lasse(Qt::LeftButton, QPoint(-22, 44));
    EXPECT_TRUE(Spielfeld(9, 2).Aufgedeckt);
    EXPECT_FALSE(Spielfeld(2, 2).Aufgedeckt);
}

TEST(Halten, DruckAusserhalbOhneHaltenZaehltNicht) {
    bereite(10, {{10, 10}});
    // The point is only 8 pixels from the wrapped column at 242 and would count as a hit, so the
    // press is ignored because it never reaches the board, not because of the tolerance.
    druecke(Qt::RightButton, QPoint(250, 22));
    EXPECT_FALSE(MausGedrueckt);
    lasse(Qt::RightButton, mitte(1, 1));
    EXPECT_FALSE(einzigeFlagge());
}

TEST(Halten, DoppelklickZaehltAlsGewoehnlicherDruck) {
    bereite(10, {{10, 10}});
    QTest::mouseDClick(Form1->windowHandle(), Qt::RightButton, {},
                       Form1->imFeld->mapTo(Form1, mitte(3, 3)));
    // The double click arrives as two presses with their releases: the first pair sets the flag
    // and the second removes it, which brings the counter back to 1.
    EXPECT_FALSE(Spielfeld(3, 3).Markiert);
    EXPECT_EQ(RestMinen, 1);
}

class GanzesSpiel : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(GanzesSpiel, BisZumSiegUndZumVerlust) {
    const auto [groesse, dichte] = GetParam();
    // Each pair of size and density gets its own seed, for example 21 for size 2 and density 1, so
    // a failing case can be repeated alone.
    std::mt19937 zufall(static_cast<unsigned>(groesse * 10 + dichte));
    ui::SpeedButton* pfeile[] = {Form1->sb1, Form1->sb2, Form1->sb3, Form1->sb4};
    const auto scrolle = [&] {
        for (int k = static_cast<int>(zufall() % 5); k > 0; --k) {
            pfeile[zufall() % 4]->click();
        }
    };

    testhilfe::neuesSpielMit(groesse, dichte);
    const int n = Breite;
    for (int i = 1; i <= n && SpielLaeuft; ++i) {
        for (int j = 1; j <= n && SpielLaeuft; ++j) {
            // A reference, not a copy: the check after the click reads the cell's new state
            // through it. Cells already opened by a cascade are skipped.
            const TFeld& f = Spielfeld(i, j);
            if (f.Aufgedeckt || f.Markiert) {
                continue;
            }
            scrolle();
            klick(f.Mine ? MouseButton::Right : MouseButton::Left, mitte(i, j));
            ASSERT_TRUE(f.Aufgedeckt || f.Markiert) << i << "," << j;
            pruefeStatusleiste();
        }
    }
    EXPECT_FALSE(SpielLaeuft);
    EXPECT_EQ(Form1->sbNeuesSpiel->caption(), QStringLiteral("Gewonnen!"));

    testhilfe::neuesSpielMit(groesse, dichte);
    scrolle();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            // The first mine clicked ends the game, and the check of SpielLaeuft keeps the loops
            // from clicking further mines. No flag was set, so the strip still shows the full
            // number of mines.
            if (Spielfeld(i, j).Mine && SpielLaeuft) {
                klick(MouseButton::Left, mitte(i, j));
                EXPECT_TRUE(Spielfeld(i, j).Aufgedeckt);
            }
        }
    }
    EXPECT_EQ(Form1->sbNeuesSpiel->caption(), QStringLiteral("Verloren!"));
    EXPECT_EQ(Form1->laBomben->caption(), QStringLiteral("Minen: %1").arg(AnzahlMinen));
}

INSTANTIATE_TEST_SUITE_P(NeunBretter, GanzesSpiel,
                         testing::Combine(testing::Values(0, 1, 2), testing::Values(0, 1, 2)));

} // namespace
