// A move and its outcome.
#include "game/Zug.h"

#include "game/Spielfeld.h"

namespace game {

int kaskade(Geoeffnet* geoeffnet) {
    // Whole sweeps in place until one changes nothing. Each sweep but the last reveals at
    // least one of the finitely many hidden cells, so this ends; cells revealed ahead of the
    // scan are expanded in the same sweep.
    int durchlaeufe = 0;
    bool geaendert = true;
    while (geaendert) {
        geaendert = false;
        ++durchlaeufe;
        for (int i = 1; i <= Breite; ++i) {
            for (int j = 1; j <= Hoehe; ++j) {
                const TFeld& feld = Spielfeld(i, j);
                // Only revealed cells with no mines around them spread; a numbered cell is opened
                // by its zero neighbour but ends the cascade there.
                if (!feld.Aufgedeckt || feld.Minenzahl != 0) {
                    continue;
                }
                fuerJedenNachbarn(i, j, [&geaendert, geoeffnet](int x, int y) {
                    TFeld& nachbar = Spielfeld(x, y);
                    // Flagged cells stay closed. Testing Aufgedeckt also keeps the count right
                    // where the wrap reaches one cell by two offsets, as left and right do when
                    // Breite is 2.
                    if (!nachbar.Aufgedeckt && !nachbar.Markiert) {
                        nachbar.Aufgedeckt = true;
                        geaendert = true;
                        if (geoeffnet) {
                            ++geoeffnet->anzahl;
                            geoeffnet->zeilen.set(static_cast<std::size_t>(y));
                        }
                    }
                });
            }
        }
    }
    return durchlaeufe;
}

std::int32_t geraeumteFelder() {
    std::int32_t anzahl = 0;
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j) {
            const TFeld& feld = Spielfeld(i, j);
            if (feld.Aufgedeckt || feld.Markiert) {
                ++anzahl;
            }
        }
    }
    return anzahl;
}

Zugergebnis ziehe(int c, int r, Aktion aktion) {
    TFeld& feld = Spielfeld(c, r);

    Geoeffnet geoeffnet;
    if (aktion == Aktion::Aufdecken && !feld.Markiert && !feld.Aufgedeckt) {
        feld.Aufgedeckt = true;
        geoeffnet.anzahl = 1;
        geoeffnet.zeilen.set(static_cast<std::size_t>(r));
    }

    // A loss returns before the cascade and the percentage, so only the played cell is noted as
    // opened.
    if (feld.Aufgedeckt && feld.Mine) {
        SpielLaeuft = false;
        return {Ergebnis::Verloren, 0, geoeffnet};
    }

    // RestMinen is the stock of flags: at 0 no more can be set, but taking one back still works
    // and returns it.
    if (aktion == Aktion::MarkierungWechseln && !feld.Aufgedeckt) {
        if (feld.Markiert) {
            feld.Markiert = false;
            ++RestMinen;
        } else if (RestMinen > 0) {
            feld.Markiert = true;
            --RestMinen;
        }
    }

    // Runs whatever the action was: a cell whose flag was just removed opens at once if a revealed
    // zero cell adjoins it.
    kaskade(&geoeffnet);

    const std::int32_t geraeumt = geraeumteFelder();
    const std::int32_t alle = Breite * Hoehe;
    // The division rounds down, so 623 of 625 cells give 99, and 100 appears only with the win.
    const std::int32_t prozent = geraeumt * 100 / alle;
    if (geraeumt == alle) {
        SpielLaeuft = false;
        return {Ergebnis::Gewonnen, prozent, geoeffnet};
    }
    return {Ergebnis::Laeuft, prozent, geoeffnet};
}

} // namespace game
