// Setting up a new game.
#include "game/Aufbau.h"

#include "game/Spielfeld.h"

#include <cmath>

namespace game {

namespace {

// The products are formed in floating point from left to right, then rounded half to even
// (std::nearbyint under the default rounding mode).
std::int32_t runde(double wert) {
    return static_cast<std::int32_t>(std::nearbyint(wert));
}

void initialisiereZellen() {
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j) {
            TFeld& feld = Spielfeld(i, j);
            feld = TFeld{};
            feld.Nachbarn = nachbarnVon(i, j);
            feld.Farbe = farbeVon(i, j);
        }
    }
}

void platziereMinen(Zufallsquelle& quelle) {
    int gesetzt = 0;
    while (gesetzt < AnzahlMinen) {
        // Column first, then row: the order in which the two values are drawn is fixed.
        const int c = static_cast<int>(quelle.naechste() * Breite) + 1;
        const int d = static_cast<int>(quelle.naechste() * Hoehe) + 1;
        TFeld& feld = Spielfeld(c, d);
        if (feld.Mine) {
            continue; // a repeated position does not count
        }
        feld.Mine = true;
        ++gesetzt;
        // Counting from the mine's side is enough because the neighbourhood is symmetric.
        fuerJedenNachbarn(c, d, [](int x, int y) { ++Spielfeld(x, y).Minenzahl; });
    }
}

} // namespace

std::int32_t minenStartregel(std::int32_t breite, std::int32_t hoehe) {
    return runde(breite * 0.1 * hoehe);
}

std::int32_t minenDichteregel(std::int32_t prozent, std::int32_t breite, std::int32_t hoehe) {
    return runde(prozent * 0.01 * breite * hoehe);
}

void neuesSpiel(Zufallsquelle& quelle) {
    RestMinen = AnzahlMinen;
    VersatzX = 0;
    VersatzY = 0;
    initialisiereZellen();
    platziereMinen(quelle);
    SpielLaeuft = true;
}

} // namespace game
