// Setting up a game: mine totals, placement with repeats, counts and the untouched remainder.
#include "Orakel.h"
#include "game/Aufbau.h"
#include "game/Spielfeld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <tuple>

using namespace game;
using testhilfe::Folge;
using testhilfe::Zelle;

namespace {

TEST(Minenzahl, StartregelGibtZehn) {
    EXPECT_EQ(minenStartregel(10, 10), 10);
}

// The tuple holds size, percentage and expected mines, whereas minenDichteregel takes the
// percentage first.
class Dichteregel : public testing::TestWithParam<std::tuple<int, int, int>> {};

TEST_P(Dichteregel, NeunBretter) {
    const auto [groesse, prozent, erwartet] = GetParam();
    EXPECT_EQ(minenDichteregel(prozent, groesse, groesse), erwartet);
}

// The rule rounds to the nearest whole number: 324 cells at 15 percent are 48.6 and give 49, while
// at 10 percent 32.4 gives 32.
INSTANTIATE_TEST_SUITE_P(Tabelle, Dichteregel,
                         testing::Values(std::tuple{10, 10, 10}, std::tuple{10, 15, 15},
                                         std::tuple{10, 20, 20}, std::tuple{18, 10, 32},
                                         std::tuple{18, 15, 49}, std::tuple{18, 20, 65},
                                         std::tuple{24, 10, 58}, std::tuple{24, 15, 86},
                                         std::tuple{24, 20, 115}));

// The largest 64-bit value rounds up to 2^64 as a double, so a plain division by 2^64 would yield
// exactly 1.0 and a column one past the edge.
TEST(Zufall, EinheitsintervallErreichtNieEins) {
    EXPECT_LT(einheitsintervall(std::numeric_limits<std::uint64_t>::max()), 1.0);
    EXPECT_EQ(einheitsintervall(0), 0.0);
    // The largest value still maps to the last column of the widest board.
    const double r = einheitsintervall(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(static_cast<int>(r * 24) + 1, 24);
}

TEST(Zufall, SystemquelleBleibtImIntervall) {
    Systemzufall quelle;
    quelle.seed(12345);
    for (int k = 0; k < 100000; ++k) {
        const double r = quelle.naechste();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

// A draw r becomes int(r * 10) + 1, so 0.25 gives 3 and 0.65 gives 7. Drawing the row first would
// put the mine on (7,3), and a third draw would make the sequence throw.
TEST(Aufbau, SpalteZuerstDannZeile) {
    // Draws for column 3 then row 7 of a 10 x 10 board.
    Folge folge({0.25, 0.65});
    // Size and mine total are inputs of neuesSpiel and must be set before the call.
    Breite = 10;
    Hoehe = 10;
    AnzahlMinen = 1;
    neuesSpiel(folge);
    EXPECT_TRUE(Spielfeld(3, 7).Mine);
    EXPECT_EQ(testhilfe::zaehleMinen(), 1);
}

TEST(Aufbau, WiederholtePositionenZaehlenNicht) {
    // (2,2) three times, then (5,5), then (2,2) again, then (9,1); values just below 1 land
    // on the last column and row.
    std::vector<double> werte;
    for (const Zelle& z : {Zelle{2, 2}, Zelle{2, 2}, Zelle{2, 2}, Zelle{5, 5}, Zelle{2, 2}}) {
        testhilfe::fuegeZiehungHinzu(werte, z.first, z.second, 10, 10);
    }
    // 0.9999999999 * 10 truncates to 9, giving column 10, and 0.0 gives row 1, so the third
    // distinct mine lies on (10,1).
    werte.push_back(0.9999999999);
    werte.push_back(0.0);
    Folge folge(werte);
    Breite = 10;
    Hoehe = 10;
    AnzahlMinen = 3;
    neuesSpiel(folge);
    // All 12 draws are used: each repeat costs two without adding a mine, and placement ends with
    // the third distinct cell.
    EXPECT_EQ(folge.verbraucht(), werte.size());
    EXPECT_EQ(testhilfe::zaehleMinen(), 3);
    EXPECT_TRUE(Spielfeld(2, 2).Mine);
    EXPECT_TRUE(Spielfeld(5, 5).Mine);
    EXPECT_TRUE(Spielfeld(10, 1).Mine);
}

// The globals start with values that differ from the expected ones, so a reset that set-up leaves
// out would show.
TEST(Aufbau, ZustandNachAufbau) {
    VersatzX = 3;
    VersatzY = 5;
    SpielLaeuft = false;
    MausGedrueckt = true;
    testhilfe::starteMitMinen(18, 18, {{1, 1}, {4, 7}});
    EXPECT_EQ(RestMinen, 2);
    EXPECT_EQ(VersatzX, 0);
    EXPECT_EQ(VersatzY, 0);
    EXPECT_TRUE(SpielLaeuft);
    EXPECT_TRUE(MausGedrueckt) << "set-up leaves the press flag alone";
    for (int i = 1; i <= 18; ++i) {
        for (int j = 1; j <= 18; ++j) {
            EXPECT_FALSE(Spielfeld(i, j).Aufgedeckt);
            EXPECT_FALSE(Spielfeld(i, j).Markiert);
        }
    }
    // The flag is global and set-up does not clear it, so it would otherwise stay set for later
    // tests in this process.
    MausGedrueckt = false;
}

// Lists just the neighbours reached by wrapping; those on the mine's own side of the edge are left
// out.
struct SaumFall {
    Zelle mine;
    std::vector<Zelle> gezaehlt; // neighbours across a seam that must see the mine
};

void PrintTo(const SaumFall& f, std::ostream* os) {
    *os << "mine(" << f.mine.first << "," << f.mine.second << ")";
}

class ZaehlungUeberDieSaeume : public testing::TestWithParam<SaumFall> {};

// With a single mine on the board the count must be exactly 1: a neighbour missed at the seam
// would show 0, one visited twice would show 2.
TEST_P(ZaehlungUeberDieSaeume, NachbarnJenseitsDesRandes) {
    const auto& fall = GetParam();
    testhilfe::starteMitMinen(10, 10, {fall.mine});
    for (const auto& [c, r] : fall.gezaehlt) {
        EXPECT_EQ(Spielfeld(c, r).Minenzahl, 1) << c << "," << r;
    }
}

// The mine on (10,1) is an octagon in a corner and wraps in both directions, even diagonally to
// (1,10). The square on (1,1) has no diagonal neighbours, so (10,10) is not listed.
INSTANTIATE_TEST_SUITE_P(
    Brett10, ZaehlungUeberDieSaeume,
    testing::Values(SaumFall{{1, 2}, {{10, 2}, {10, 1}, {10, 3}}}, // octagon in column 1
                    SaumFall{{10, 1}, {{1, 1}, {10, 10}, {9, 10}, {1, 10}, {1, 2}}},
                    SaumFall{{1, 1}, {{10, 1}, {1, 10}}},          // square in the corner
                    SaumFall{{5, 10}, {{5, 1}, {4, 1}, {6, 1}}})); // octagon in the last row

class ZufaelligeBretter : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(ZufaelligeBretter, MinenzahlGleichUnabhaengigerZaehlung) {
    const auto [groesse, prozent] = GetParam();
    Systemzufall quelle;
    for (std::uint64_t saat = 1; saat <= 20; ++saat) {
        quelle.seed(saat);
        Breite = groesse;
        Hoehe = groesse;
        AnzahlMinen = minenDichteregel(prozent, groesse, groesse);
        neuesSpiel(quelle);
        // Fails if a repeated position was counted as a new mine.
        ASSERT_EQ(testhilfe::zaehleMinen(), AnzahlMinen);
        int summe = 0;
        int erwarteteSumme = 0;
        for (int i = 1; i <= groesse; ++i) {
            for (int j = 1; j <= groesse; ++j) {
                const TFeld& feld = Spielfeld(i, j);
                ASSERT_EQ(feld.Minenzahl, testhilfe::minenUmOrakel(i, j)) << i << "," << j;
                ASSERT_LE(feld.Minenzahl, feld.Nachbarn);
                summe += feld.Minenzahl;
                erwarteteSumme += feld.Mine ? feld.Nachbarn : 0;
            }
        }
        // Each mine adds one to each of its neighbours, so the counts add up to 8 per octagon mine
        // and 4 per square mine. This holds only while the neighbourhood is symmetric.
        EXPECT_EQ(summe, erwarteteSumme);
    }
}

INSTANTIATE_TEST_SUITE_P(NeunBretter, ZufaelligeBretter,
                         testing::Combine(testing::Values(10, 18, 24),
                                          testing::Values(10, 15, 20)));

// Fills the largest offered board first, so the cells outside the later 10 x 10 game hold mines,
// counts and revealed flags that an overly wide reset would destroy.
TEST(Aufbau, KleineresSpielLaesstDenRestUnberuehrt) {
    Systemzufall quelle;
    quelle.seed(99);
    Breite = 24;
    Hoehe = 24;
    AnzahlMinen = 115;
    neuesSpiel(quelle);
    for (int i = 1; i <= 24; ++i) {
        for (int j = 1; j <= 24; ++j) {
            // Reveals a third of the cells in a pattern, for example (1,1) but not (2,1), because
            // a fresh set-up leaves them all hidden and clearing the flag would go unnoticed.
            Spielfeld(i, j).Aufgedeckt = (i + 2 * j) % 3 == 0;
        }
    }
    // Column/row 25 is never in play; fill it too, so any write there would show.
    for (int k = 1; k <= MaxGroesse; ++k) {
        Spielfeld(25, k) = TFeld{8, true, 7, true, true, 2};
        Spielfeld(k, 25) = TFeld{8, true, 7, true, true, 2};
    }
    // Taken after all the filling and before the second set-up, as this is the state the outer
    // cells must keep.
    TSpielfeld vorher = Spielfeld;

    Breite = 10;
    Hoehe = 10;
    AnzahlMinen = 20;
    neuesSpiel(quelle);
    for (int i = 1; i <= MaxGroesse; ++i) {
        for (int j = 1; j <= MaxGroesse; ++j) {
            // Only cells with both indices up to 10 are in play; (11,1) and (1,11) already have to
            // be unchanged.
            if (i <= 10 && j <= 10) {
                continue;
            }
            const TFeld& a = vorher(i, j);
            const TFeld& b = Spielfeld(i, j);
            // Compares field by field, so a change to Farbe or Nachbarn alone is enough to fail.
            ASSERT_TRUE(a.Nachbarn == b.Nachbarn && a.Mine == b.Mine &&
                        a.Minenzahl == b.Minenzahl && a.Aufgedeckt == b.Aufgedeckt &&
                        a.Markiert == b.Markiert && a.Farbe == b.Farbe)
                << i << "," << j;
        }
    }
}

} // namespace
