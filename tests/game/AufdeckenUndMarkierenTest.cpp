// Moves: reveal, flag, the cascade against a flood-fill oracle, the percentage and the outcome.
#include "Orakel.h"
#include "game/Aufbau.h"
#include "game/Spielfeld.h"
#include "game/Zug.h"

#include <gtest/gtest.h>

#include <bitset>
#include <tuple>

using namespace game;
using testhilfe::Zelle;

namespace {

// Compares the cascade with an independent flood fill on 270 random boards: three sizes, three
// mine densities and 30 rounds each. The fixed seed makes a failing combination, printed as size,
// density and round, come up again on the next run.
TEST(Kaskade, GleichDerHuelleAufZufallsbrettern) {
    Systemzufall quelle;
    quelle.seed(7);
    for (int groesse : {10, 18, 24}) {
        for (int prozent : {10, 15, 20}) {
            for (int runde = 0; runde < 30; ++runde) {
                Breite = groesse;
                Hoehe = groesse;
                AnzahlMinen = minenDichteregel(prozent, groesse, groesse);
                neuesSpiel(quelle);
                // A few flags on random cells, then reveal a random free cell.
                for (int f = 0; f < 5; ++f) {
                    // Board coordinates count from 1, hence the + 1. A cell drawn twice loses its
                    // flag again, so a board can end up with fewer than five.
                    const int c = static_cast<int>(quelle.naechste() * groesse) + 1;
                    const int r = static_cast<int>(quelle.naechste() * groesse) + 1;
                    ziehe(c, r, Aktion::MarkierungWechseln);
                }
                int c = 0;
                int r = 0;
                // Draws again until the cell is neither a mine nor flagged, as the cascade has to
                // start from a cell that a move could open without losing.
                do {
                    c = static_cast<int>(quelle.naechste() * groesse) + 1;
                    r = static_cast<int>(quelle.naechste() * groesse) + 1;
                } while (Spielfeld(c, r).Mine || Spielfeld(c, r).Markiert);
                // The cell is opened by hand, not through ziehe, which would run the cascade in
                // the same step and leave no moment to ask the oracle.
                Spielfeld(c, r).Aufgedeckt = true;
                // Must come before kaskade(), which changes the very board the oracle reads.
                const auto erwartet = testhilfe::huelleOrakel();
                kaskade();
                ASSERT_EQ(testhilfe::aufgedeckteZellen(), erwartet)
                    << groesse << " " << prozent << " " << runde;
            }
        }
    }
}

// Every move says how many cells it revealed and in which rows, as a comparison of the board
// before and after it finds them: reveals with and without a cascade, losses, flags, no action.
TEST(Zug, SagtWelcheFelderErAufdeckte) {
    Systemzufall quelle;
    quelle.seed(11);
    int kaskaden = 0;
    for (int groesse : {10, 24}) {
        for (int runde = 0; runde < 40; ++runde) {
            Breite = groesse;
            Hoehe = groesse;
            AnzahlMinen = minenDichteregel(10, groesse, groesse);
            neuesSpiel(quelle);
            // Plays random moves until one of them ends the game, so losing moves are compared as
            // well.
            while (SpielLaeuft) {
                const int c = static_cast<int>(quelle.naechste() * groesse) + 1;
                const int r = static_cast<int>(quelle.naechste() * groesse) + 1;
                // Of the eight values, 0 does nothing, 1 toggles a flag and the other six reveal.
                const auto wahl = static_cast<int>(quelle.naechste() * 8);
                const Aktion aktion = wahl == 0   ? Aktion::Keine
                                      : wahl == 1 ? Aktion::MarkierungWechseln
                                                  : Aktion::Aufdecken;
                const auto vorher = testhilfe::aufgedeckteZellen();
                const Zugergebnis z = ziehe(c, r, aktion);
                // Rows count from 1, so bit j stands for row j and bit 0 stays clear; hence the
                // extra bit.
                std::bitset<MaxGroesse + 1> zeilen;
                int neu = 0;
                // Only cells missing from the earlier snapshot count as opened by this move. Cells
                // (2, 4), (3, 4) and (3, 5) would give neu = 3 with bits 4 and 5 set.
                for (const auto& [i, j] : testhilfe::aufgedeckteZellen()) {
                    if (!vorher.contains({i, j})) {
                        ++neu;
                        zeilen.set(static_cast<std::size_t>(j));
                    }
                }
                ASSERT_EQ(z.geoeffnet.anzahl, neu) << groesse << " " << runde;
                ASSERT_EQ(z.geoeffnet.zeilen, zeilen) << groesse << " " << runde;
                // A move that opens more than one cell can only have done so by a cascade.
                kaskaden += neu > 1 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(kaskaden, 20); // else the cascade's part was hardly checked
}

TEST(Kaskade, OeffnetUeberDieSaeumeBisZumRand) {
    // One mine in the middle: everything but the mine opens from a corner, across the seams.
    testhilfe::starteMitMinen(10, 10, {{5, 5}});
    const auto z = ziehe(1, 1, Aktion::Aufdecken);
    // All free cells are open, yet the game goes on: the mine still has to be flagged, and the
    // percentage stops at 99 of 100 cells.
    EXPECT_EQ(z.ergebnis, Ergebnis::Laeuft);
    EXPECT_EQ(z.prozent, 99);
    EXPECT_EQ(testhilfe::aufgedeckteZellen().size(), 99u);
    EXPECT_FALSE(Spielfeld(5, 5).Aufgedeckt);
}

TEST(Kaskade, FlaggeSperrtUndEntfernteFlaggeOeffnet) {
    // A wall of mines in column 5 splits the 10 x 10 board; column 10 reaches column 1 only
    // across the seam. A flag on (1, 1) sits inside the zero area.
    std::vector<Zelle> minen;
    for (int j = 1; j <= 10; ++j) {
        minen.emplace_back(5, j);
    }
    testhilfe::starteMitMinen(10, 10, minen);
    ziehe(1, 1, Aktion::MarkierungWechseln);
    ASSERT_TRUE(Spielfeld(1, 1).Markiert);
    EXPECT_EQ(RestMinen, 9);

    // Columns 4 and 6 touch the wall and stop the cascade there. From column 8 it can reach
    // columns 1 to 3 only by going over column 10.
    ziehe(8, 5, Aktion::Aufdecken);
    EXPECT_TRUE(Spielfeld(10, 3).Aufgedeckt);
    EXPECT_TRUE(Spielfeld(1, 3).Aufgedeckt) << "the cascade crosses the seam";
    EXPECT_FALSE(Spielfeld(1, 1).Aufgedeckt) << "a flag is never opened";
    EXPECT_TRUE(Spielfeld(1, 1).Markiert);
    EXPECT_FALSE(Spielfeld(5, 5).Aufgedeckt);

    // One move does two things here: it gives the flag back to the counter, 9 to 10, and opens the
    // cell, because an open zero cell lies beside it.
    ziehe(1, 1, Aktion::MarkierungWechseln);
    EXPECT_TRUE(Spielfeld(1, 1).Aufgedeckt) << "a removed flag next to a zero cell opens";
    EXPECT_FALSE(Spielfeld(1, 1).Markiert);
    EXPECT_EQ(RestMinen, 10);
}

TEST(Kaskade, BereichNurHinterFlaggeBleibtZu) {
    // Square (1, 1) is enclosed by its four octagons. Flag all four: opening elsewhere never
    // reaches (1, 1), because squares touch only octagons.
    testhilfe::starteMitMinen(10, 10, {{6, 6}, {7, 7}, {6, 8}, {8, 6}});
    RestMinen = 4;
    // Columns and rows wrap round, so the neighbours of (1, 1) to the left and above are (10, 1)
    // and (1, 10). The four flags use up the counter exactly.
    for (const Zelle& z : {Zelle{10, 1}, Zelle{1, 10}, Zelle{2, 1}, Zelle{1, 2}}) {
        ziehe(z.first, z.second, Aktion::MarkierungWechseln);
    }
    ziehe(3, 3, Aktion::Aufdecken);
    EXPECT_TRUE(Spielfeld(3, 1).Aufgedeckt);
    // This cell has neither flag nor mine; it stays shut only because no neighbour of it was
    // opened.
    EXPECT_FALSE(Spielfeld(1, 1).Aufgedeckt);
}

TEST(Zug, VerlustLaesstZaehlerUnberuehrt) {
    testhilfe::starteMitMinen(10, 10, {{3, 3}, {7, 7}});
    // Moves the counter from 2 to 1 first, so that a loss resetting it to its starting value would
    // be noticed.
    ziehe(9, 9, Aktion::MarkierungWechseln);
    const int restVorher = RestMinen;
    const auto z = ziehe(3, 3, Aktion::Aufdecken);
    EXPECT_EQ(z.ergebnis, Ergebnis::Verloren);
    EXPECT_FALSE(SpielLaeuft);
    EXPECT_EQ(RestMinen, restVorher);
    EXPECT_TRUE(Spielfeld(3, 3).Aufgedeckt);
    EXPECT_EQ(testhilfe::aufgedeckteZellen().size(), 1u) << "no cascade after a loss";
}

TEST(Zug, GeflaggteZelleWirdNichtAufgedeckt) {
    testhilfe::starteMitMinen(10, 10, {{3, 3}});
    ziehe(3, 3, Aktion::MarkierungWechseln);
    const auto z = ziehe(3, 3, Aktion::Aufdecken);
    EXPECT_EQ(z.ergebnis, Ergebnis::Laeuft);
    EXPECT_FALSE(Spielfeld(3, 3).Aufgedeckt);
    // The flag alone makes up this 1 percent: one cell of 100 is dealt with.
    EXPECT_EQ(z.prozent, 1);
    EXPECT_TRUE(SpielLaeuft);
}

TEST(Zug, FlaggenGrenzeUndAufgedeckteZelle) {
    testhilfe::starteMitMinen(10, 10, {{3, 3}, {3, 5}});
    ziehe(1, 1, Aktion::MarkierungWechseln);
    ziehe(1, 3, Aktion::MarkierungWechseln);
    EXPECT_EQ(RestMinen, 0);
    ziehe(1, 5, Aktion::MarkierungWechseln);
    EXPECT_FALSE(Spielfeld(1, 5).Markiert) << "no more flags than mines";
    EXPECT_EQ(RestMinen, 0);
    // Besides checking that a flag comes back, this leaves one to spare. The refusal on the open
    // cell further down is then due to the cell, not to an empty counter.
    ziehe(1, 3, Aktion::MarkierungWechseln);
    EXPECT_EQ(RestMinen, 1);

    ziehe(4, 3, Aktion::Aufdecken); // next to a mine: reveals just this cell
    ASSERT_TRUE(Spielfeld(4, 3).Aufgedeckt);
    ziehe(4, 3, Aktion::MarkierungWechseln);
    EXPECT_FALSE(Spielfeld(4, 3).Markiert);
    EXPECT_EQ(RestMinen, 1);
}

TEST(Zug, OhneAktionAendertNichtsAusserDerRechnung) {
    testhilfe::starteMitMinen(10, 10, {{3, 3}});
    ziehe(3, 3, Aktion::MarkierungWechseln);
    const TSpielfeld vorher = Spielfeld;
    // The move changes no cell but still works out percentage and outcome; the one flag gives 1
    // percent.
    const auto z = ziehe(3, 3, Aktion::Keine);
    EXPECT_EQ(z.prozent, 1);
    EXPECT_EQ(z.ergebnis, Ergebnis::Laeuft);
    for (int i = 1; i <= 10; ++i) {
        for (int j = 1; j <= 10; ++j) {
            EXPECT_EQ(Spielfeld(i, j).Aufgedeckt, vorher(i, j).Aufgedeckt);
            EXPECT_EQ(Spielfeld(i, j).Markiert, vorher(i, j).Markiert);
        }
    }
}

// The parameters are the edge length, the number of cells dealt with and the expected whole
// percentage.
class Prozent : public testing::TestWithParam<std::tuple<int, int, int>> {};

TEST_P(Prozent, WirdAbgeschnitten) {
    const auto [groesse, geraeumt, erwartet] = GetParam();
    // One mine in the last cell; flag or reveal the first `geraeumt` cells directly.
    testhilfe::starteMitMinen(groesse, groesse, {{groesse, groesse}});
    // Fills column by column, and n stops both loops. For 18 and 100 that is five full columns, 90
    // cells, and ten cells of the sixth. The flags are written directly because ziehe refuses more
    // flags than there are mines, here one.
    int n = 0;
    for (int i = 1; i <= groesse && n < geraeumt; ++i) {
        for (int j = 1; j <= groesse && n < geraeumt; ++j, ++n) {
            Spielfeld(i, j).Markiert = true;
        }
    }
    // Flags written past ziehe do not go through its counting, so the counter is set by hand.
    RestMinen = 0;
    const auto z = ziehe(1, 1, Aktion::Keine);
    EXPECT_EQ(z.prozent, erwartet);
}

// The fraction is dropped, not rounded: 100 of 324 cells is 30.86 and gives 30, 323 of 324 is
// 99.69 and gives 99. Thus 100 does not show while a cell is left.
INSTANTIATE_TEST_SUITE_P(Tabelle, Prozent,
                         testing::Values(std::tuple{10, 37, 37}, std::tuple{18, 1, 0},
                                         std::tuple{18, 100, 30}, std::tuple{18, 323, 99},
                                         std::tuple{24, 100, 17}, std::tuple{24, 575, 99},
                                         std::tuple{10, 99, 99}));

TEST(Sieg, LetzteFlaggeGewinnt) {
    testhilfe::starteMitMinen(10, 10, {{5, 5}});
    ziehe(1, 1, Aktion::Aufdecken); // opens all 99 free cells
    ASSERT_TRUE(SpielLaeuft);
    // The flag is the hundredth cell dealt with, so flagging can end the game just as revealing
    // can.
    const auto z = ziehe(5, 5, Aktion::MarkierungWechseln);
    EXPECT_EQ(z.ergebnis, Ergebnis::Gewonnen);
    EXPECT_EQ(z.prozent, 100);
    EXPECT_FALSE(SpielLaeuft);
}

TEST(Sieg, LetztesFreiesFeldGewinnt) {
    // Mines on (1, 1) and (3, 1); flag both, then reveal everything else cell by cell.
    testhilfe::starteMitMinen(10, 10, {{1, 1}, {3, 1}});
    ziehe(1, 1, Aktion::MarkierungWechseln);
    ziehe(3, 1, Aktion::MarkierungWechseln);
    // Starts as a running game, as both loops test the outcome before the first move is made.
    Zugergebnis z{Ergebnis::Laeuft, 0, {}};
    // Both loops stop at the first outcome other than running, so z keeps the result of the
    // deciding move; a loss would end them too and fail the checks below.
    for (int i = 1; i <= 10 && z.ergebnis == Ergebnis::Laeuft; ++i) {
        for (int j = 1; j <= 10 && z.ergebnis == Ergebnis::Laeuft; ++j) {
            // Skips the two flagged mines and whatever an earlier cascade has already opened.
            if (!Spielfeld(i, j).Aufgedeckt && !Spielfeld(i, j).Markiert) {
                z = ziehe(i, j, Aktion::Aufdecken);
            }
        }
    }
    EXPECT_EQ(z.ergebnis, Ergebnis::Gewonnen);
    EXPECT_EQ(z.prozent, 100);
    EXPECT_FALSE(SpielLaeuft);
}

} // namespace
