// Program entry: for now a text demo of the rules, until the window exists.
#include "game/Aufbau.h"
#include "game/Spielfeld.h"
#include "game/Zug.h"

#include <iostream>

using namespace game;

int main() {
    zufall().randomize();
    Breite = 10;
    Hoehe = 10;
    AnzahlMinen = minenStartregel(Breite, Hoehe);
    neuesSpiel();
    int c = 1;
    int r = 1;
    while (Spielfeld(c, r).Mine) {
        ++c;
    }
    const auto z = ziehe(c, r, Aktion::Aufdecken);
    std::cout << "Revealed (" << c << ", " << r << "): " << z.prozent << "% cleared\n";
    for (int j = 1; j <= Hoehe; ++j) {
        for (int i = 1; i <= Breite; ++i) {
            const TFeld& f = Spielfeld(i, j);
            std::cout << (f.Aufgedeckt ? static_cast<char>('0' + f.Minenzahl) : '.');
        }
        std::cout << '\n';
    }
}
