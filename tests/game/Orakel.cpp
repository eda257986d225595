// Independent reference computations for the rules' tests.
#include "Orakel.h"

#include "game/Aufbau.h"
#include "game/Spielfeld.h"

#include <deque>

using namespace game;

namespace testhilfe {

// Builds boards with mines on chosen cells and recomputes neighbours, counts and the revealed area
// apart from the rules' own code. A draw aims at the middle of its cell: column 3 of 10 gives
// 0.25, which scales back to 2.5, well clear of rounding trouble at the cell borders. The counting
// functions read the global board, so a game must be set up first.
void fuegeZiehungHinzu(std::vector<double>& werte, int c, int d, int breite, int hoehe) {
    werte.push_back((c - 0.5) / breite);
    werte.push_back((d - 0.5) / hoehe);
}

// The cells must be distinct. AnzahlMinen is the length of the list, so a duplicate would leave
// neuesSpiel one mine short and exhaust the script.
void starteMitMinen(int breite, int hoehe, const std::vector<Zelle>& minen) {
    std::vector<double> werte;
    for (const auto& [c, d] : minen) {
        fuegeZiehungHinzu(werte, c, d, breite, hoehe);
    }
    Folge folge(werte);
    Breite = breite;
    Hoehe = hoehe;
    AnzahlMinen = static_cast<int>(minen.size());
    neuesSpiel(folge);
}

std::vector<Zelle> nachbarnOrakel(int i, int j, int breite, int hoehe) {
    const bool quadrat = (i + j) % 2 == 0;
    std::vector<Zelle> ergebnis;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if ((dx == 0 && dy == 0) || (quadrat && dx != 0 && dy != 0)) {
                continue;
            }
            // Adding the width before % keeps the operand from going negative: column 1 with dx -1
            // gives (0 - 1 + 10) % 10 + 1 = 10.
            ergebnis.emplace_back((i - 1 + dx + breite) % breite + 1,
                                  (j - 1 + dy + hoehe) % hoehe + 1);
        }
    }
    return ergebnis;
}

int minenUmOrakel(int i, int j) {
    int anzahl = 0;
    for (const auto& [c, r] : nachbarnOrakel(i, j, Breite, Hoehe)) {
        anzahl += Spielfeld(c, r).Mine ? 1 : 0;
    }
    return anzahl;
}

std::set<Zelle> zellenMit(bool TFeld::*eigenschaft) {
    std::set<Zelle> zellen;
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j) {
            if (Spielfeld(i, j).*eigenschaft) {
                zellen.emplace(i, j);
            }
        }
    }
    return zellen;
}

std::set<Zelle> huelleOrakel() {
    std::set<Zelle> huelle = aufgedeckteZellen();
    std::deque<Zelle> offen(huelle.begin(), huelle.end());
    while (!offen.empty()) {
        const auto [i, j] = offen.front();
        offen.pop_front();
        // Numbered cells belong to the hull but don't spread it.
        if (minenUmOrakel(i, j) != 0) {
            continue;
        }
        for (const auto& n : nachbarnOrakel(i, j, Breite, Hoehe)) {
            if (!Spielfeld(n.first, n.second).Markiert && huelle.insert(n).second) {
                offen.push_back(n);
            }
        }
    }
    return huelle;
}

} // namespace testhilfe
