// Thousands of random moves on all nine boards, checking the game's invariants after each.
#include "Orakel.h"
#include "game/Aufbau.h"
#include "game/Spielfeld.h"
#include "game/Zug.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

using namespace game;

namespace {

// Moves (c, r) forward in scan order to the next cell that is still to be cleared (hidden, or
// flagged without a mine), if any: random picks alone mostly land on revealed cells late in a
// game.
void naechsteOffene(int& c, int& r) {
    for (int k = 0; k < Breite * Hoehe; ++k) {
        const TFeld& f = Spielfeld(c, r);
        if (!f.Aufgedeckt && !(f.Markiert && f.Mine)) {
            return;
        }
        if (++r > Hoehe) {
            r = 1;
            c = c % Breite + 1;
        }
    }
}

// The least number of moves per board. Every path is taken within a few hundred moves; the
// thousands are for the rare orders of events, and too slow under memcheck, which sets fewer.
int mindestZuege() {
    const char* wert = std::getenv("OKTAQUAD_INVARIANTEN_ZUEGE");
    if (wert == nullptr) {
        return 4000;
    }
    char* ende = nullptr;
    const long n = std::strtol(wert, &ende, 10);
    return ende != wert && *ende == '\0' && n > 0 && n <= 40000 ? static_cast<int>(n) : 4000;
}

class Invarianten : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(Invarianten, NachJedemZufallszug) {
    const auto [groesse, prozent] = GetParam();
    Systemzufall quelle;
    quelle.seed(static_cast<std::uint64_t>(groesse * 100 + prozent));
    const int alle = groesse * groesse;
    int zuege = 0;
    int verloren = 0;
    int gewonnen = 0;
    const int mindestens = mindestZuege();
    while (zuege < mindestens || ((verloren == 0 || gewonnen == 0) && zuege < 40000)) {
        Breite = groesse;
        Hoehe = groesse;
        AnzahlMinen = minenDichteregel(prozent, groesse, groesse);
        neuesSpiel(quelle);
        while (SpielLaeuft) {
            int c = static_cast<int>(quelle.naechste() * groesse) + 1;
            int r = static_cast<int>(quelle.naechste() * groesse) + 1;
            if (quelle.naechste() < 0.9) {
                naechsteOffene(c, r);
            }
            // Mostly sensible play, so that games run to a win as well as to a loss; wrong
            // flags, flags on revealed cells and reveals of flags still occur.
            const double wahl = quelle.naechste();
            const TFeld& feld = Spielfeld(c, r);
            Aktion aktion = Aktion::Aufdecken;
            if (wahl < 0.04) {
                aktion = Aktion::Keine;
            } else if (feld.Mine && wahl >= 0.05 && !feld.Markiert) {
                aktion = Aktion::MarkierungWechseln;
            } else if (!feld.Mine && wahl < 0.2) {
                aktion = Aktion::MarkierungWechseln;
            }
            const bool warMine = Spielfeld(c, r).Mine && !Spielfeld(c, r).Markiert;
            const int restVorher = RestMinen;
            const auto z = ziehe(c, r, aktion);
            ++zuege;

            if (aktion == Aktion::Aufdecken && warMine) {
                ASSERT_EQ(z.ergebnis, Ergebnis::Verloren);
                ASSERT_FALSE(SpielLaeuft);
                ASSERT_EQ(RestMinen, restVorher);
                ++verloren;
                continue;
            }
            ASSERT_NE(z.ergebnis, Ergebnis::Verloren);

            int flaggen = 0;
            int geraeumt = 0;
            bool alleMinenGeflaggt = true;
            bool alleFreienAufgedeckt = true;
            for (int i = 1; i <= groesse; ++i) {
                for (int j = 1; j <= groesse; ++j) {
                    const TFeld& f = Spielfeld(i, j);
                    ASSERT_FALSE(f.Aufgedeckt && f.Markiert) << i << "," << j;
                    ASSERT_FALSE(f.Aufgedeckt && f.Mine) << i << "," << j;
                    flaggen += f.Markiert ? 1 : 0;
                    geraeumt += (f.Aufgedeckt || f.Markiert) ? 1 : 0;
                    alleMinenGeflaggt = alleMinenGeflaggt && (!f.Mine || f.Markiert);
                    alleFreienAufgedeckt = alleFreienAufgedeckt && (f.Mine || f.Aufgedeckt);
                }
            }
            ASSERT_EQ(RestMinen, AnzahlMinen - flaggen);
            ASSERT_GE(RestMinen, 0);
            ASSERT_EQ(z.prozent, geraeumt * 100 / alle);
            ASSERT_EQ(testhilfe::aufgedeckteZellen(), testhilfe::huelleOrakel());
            const bool fertig = alleMinenGeflaggt && alleFreienAufgedeckt;
            ASSERT_EQ(z.ergebnis == Ergebnis::Gewonnen, fertig);
            ASSERT_EQ(SpielLaeuft, !fertig);
            gewonnen += z.ergebnis == Ergebnis::Gewonnen ? 1 : 0;
        }
    }
    // The random play must reach both endings, or half the checks never ran.
    EXPECT_GT(verloren, 0);
    EXPECT_GT(gewonnen, 0);
}

INSTANTIATE_TEST_SUITE_P(NeunBretter, Invarianten,
                         testing::Combine(testing::Values(10, 18, 24),
                                          testing::Values(10, 15, 20)));

} // namespace
