// Click-to-repaint benchmark on a private Xvfb server: real XTest clicks, and the time from the
// release to the first changed pixels that the X server holds, for the game on 24 x 24 and,
// round by round, for a plain Xlib client that puts a 22 x 22 image at each click and for a Qt
// widget of the board's size that repaints all of itself in one colour on each click.
#include "Messung.h"
#include "Spiel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace messung;
using namespace klick;

namespace {

// Reveals per game at most: later ones meet more mines.
constexpr int ZuegeJeSpiel = 3;

struct Reihe {
    std::string name;
    std::vector<double> spiel;
    std::vector<double> xlib;
    std::vector<double> qt;
};

// The baselines, both started for the whole run: the Qt widget at the top left of the screen,
// the Xlib window, of the game's window size, at its top right; the game is centred between them.
struct Vergleich {
    std::unique_ptr<Programm> xlib, qt;
    quint32 xlibFenster = 0, qtFenster = 0;
};

std::unique_ptr<Vergleich> vergleiche(const Sitzung& server, const Anschluss& x) {
    const std::string seite = std::to_string((Groesse + 1) * Pitch);
    auto v = std::make_unique<Vergleich>();
    v->xlib = std::make_unique<Programm>(
        server, std::vector<std::string>{KLICK_XLIB, std::to_string(fensterBreite(Groesse)),
                                         std::to_string(fensterHoehe(Groesse)),
                                         std::to_string(2560 - fensterBreite(Groesse)), "0"});
    v->qt = std::make_unique<Programm>(
        server, std::vector<std::string>{KLICK_BASIS, seite, seite, "0", "0"});
    for (auto [programm, fenster] :
         {std::pair{v->xlib.get(), &v->xlibFenster}, std::pair{v->qt.get(), &v->qtFenster}}) {
        *fenster = warteAufFenster(x, programm->pid(), nullptr, 20000);
        if (*fenster == 0) {
            abbruch("a baseline showed no window");
        }
        warteAufBild(x, *fenster);
    }
    return v;
}

// Every other click lands 4 pixels left or right of its point: still the same cell or button,
// but never a double click.
Punkt daneben(Punkt p, std::size_t k) {
    return {p.x + (k % 2 == 0 ? -4 : 4), p.y};
}

// The baselines' clicks of a round, in an order that turns round by round.
void vergleichsKlicks(Anschluss& x, const Vergleich& v, Reihe& r, int knopf) {
    const std::size_t k = r.spiel.size();
    const Punkt xlibPunkt = daneben(zelle(Groesse / 2, Groesse / 2), k);
    const Punkt qtPunkt = daneben({(Groesse + 1) * Pitch / 2, (Groesse + 1) * Pitch / 2}, k);
    for (int n = 0; n < 2; ++n) {
        if ((static_cast<int>(k) + n) % 2 == 0) {
            r.xlib.push_back(missKlick(x, v.xlibFenster, xlibPunkt, knopf));
        } else {
            r.qt.push_back(missKlick(x, v.qtFenster, qtPunkt, knopf));
        }
    }
}

void zeile(const Reihe& r) {
    std::printf("| %-30s | %6.2f | %6.2f | %6.2f | %6.2f | %6.2f | %6.2f | %6.2f | %6.2f |\n",
                r.name.c_str(), median(r.spiel), quantil(r.spiel, 0.9), median(r.xlib),
                quantil(r.xlib, 0.9), median(r.qt), quantil(r.qt, 0.9),
                gepaarterQuotient(r.spiel, r.xlib), gepaarterQuotient(r.spiel, r.qt));
}

} // namespace

int main(int argc, char* argv[]) {
    eigeneSitzung(argv, 2560, 1440);
    int klicks = 30;
    unsigned saat = 20261214;
    // Another build of the game may be compared, e.g. one from before a change.
    std::string programm = OKTAQUAD_PROGRAMM;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--clicks") == 0 && k + 1 < argc) {
            klicks = std::atoi(argv[++k]);
        } else if (std::strcmp(argv[k], "--program") == 0 && k + 1 < argc) {
            programm = argv[++k];
        } else if (std::strcmp(argv[k], "--seed") == 0 && k + 1 < argc) {
            saat = static_cast<unsigned>(std::strtoul(argv[++k], nullptr, 10));
        } else {
            klicks = 0;
            break;
        }
    }
    if (klicks < 1) {
        std::fprintf(stderr, "usage: %s [--clicks N (at least 1)] [--seed S] [--program GAME]\n",
                     argv[0]);
        return 2;
    }
    const auto n = static_cast<std::size_t>(klicks);
    const std::string lastVorher = last();

    // Wide enough that the game, centred, never overlaps the baselines left and right of it.
    const Sitzung server(2560, 1440);
    Anschluss x;
    const Programm spiel(server, {programm});
    const quint32 fenster = warteAufFenster(x, spiel.pid(), "Oktaquad", 20000);
    if (fenster == 0) {
        abbruch("the game showed no window");
    }
    warteAufBild(x, fenster);
    neuesSpiel(x, spiel.pid(), fenster, Groesse, true, false);
    const std::unique_ptr<Vergleich> v = vergleiche(server, x);
    const Punkt mitte = zelle(Groesse / 2, Groesse / 2);
    const Punkt qtMitte{(Groesse + 1) * Pitch / 2, (Groesse + 1) * Pitch / 2};

    // Rounds in which the game's click is known to count beforehand: the three take their turns
    // in one of the six orders, a different one round by round, so that none always follows the
    // same other.
    const auto runden = [&](Reihe& r, Punkt ort, Punkt mess, int knopf) {
        static constexpr int Folgen[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1},
                                             {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
        for (std::size_t k = 0; k < n; ++k) {
            for (const int wer : Folgen[k % 6]) {
                if (wer == 0) {
                    r.spiel.push_back(missKlick(x, fenster, daneben(ort, k), mess, knopf));
                } else if (wer == 1) {
                    r.xlib.push_back(missKlick(x, v->xlibFenster, daneben(mitte, k), knopf));
                } else {
                    r.qt.push_back(missKlick(x, v->qtFenster, daneben(qtMitte, k), knopf));
                }
            }
        }
    };
    Reihe flagge{"flag toggle", {}, {}, {}};
    runden(flagge, mitte, mitte, Rechts);
    // The arrow above the board: the whole board moves by a row, and the pixels round the
    // centre cell change with it (a click that changed none would end the benchmark).
    Reihe rollen{"scroll (arrow button)", {}, {}, {}};
    runden(rollen, pfeilOben(Groesse), mitte, Links);

    // Reveals and new games, where whether a click counts shows only after it: a fresh game,
    // then up to three reveals of random hidden cells, each counted as a one-cell reveal or a
    // large cascade by the cells it opened; the new game after a game with revealed cells
    // counts too. The baselines' clicks follow each counted click of the game.
    Reihe einzeln{"one-cell reveal", {}, {}, {}};
    Reihe kaskade{"large cascade", {}, {}, {}};
    Reihe neu{"new game (OK in the dialog)", {}, {}, {}};
    std::mt19937 zufall(saat);
    long geoeffnet = 0;
    int spiele = 0;
    bool vorbei = false;
    while (einzeln.spiel.size() < n || kaskade.spiel.size() < n || neu.spiel.size() < n) {
        if (++spiele > 50 * klicks + 50) {
            abbruch("too few large cascades or one-cell reveals");
        }
        const double ms = neuesSpiel(x, spiel.pid(), fenster, Groesse, false, vorbei);
        if (ms > 0 && neu.spiel.size() < n) {
            neu.spiel.push_back(ms);
            vergleichsKlicks(x, *v, neu, Links);
        }
        vorbei = false;
        for (int zug = 0; zug < ZuegeJeSpiel && !vorbei; ++zug) {
            const Brett vorher = lies(x, fenster, Groesse);
            const Punkt p = zufaelligVerdeckt(vorher, Groesse, zufall);
            const double zeit = missKlick(x, fenster, p, Links);
            const Brett nachher = lies(x, fenster, Groesse);
            vorbei = nachher.explodiert || nachher.verdeckt <= Minen;
            if (nachher.explodiert) {
                break;
            }
            const int dazu = nachher.offen - vorher.offen;
            Reihe* r = nullptr;
            if (dazu == 1 && einzeln.spiel.size() < n) {
                r = &einzeln;
            } else if (dazu >= GrosseKaskade && kaskade.spiel.size() < n) {
                r = &kaskade;
                geoeffnet += dazu;
            }
            if (r != nullptr) {
                r->spiel.push_back(zeit);
                vergleichsKlicks(x, *v, *r, Links);
            }
        }
    }
    if (!spiel.laeuft()) {
        abbruch("the game ended during the benchmark");
    }
    const std::vector<const Reihe*> reihen{&flagge, &einzeln, &kaskade, &rollen, &neu};
    for (const Reihe* r : reihen) {
        pruefeReihe(r->name + ", game", r->spiel, n);
        pruefeReihe(r->name + ", Xlib client", r->xlib, n);
        pruefeReihe(r->name + ", Qt widget", r->qt, n);
    }

    std::printf("Click to repaint on 24 x 24: ms from the release to the first changed pixels, "
                "%d clicks each\n(load before: %s, after: %s)\n",
                klicks, lastVorher.c_str(), last().c_str());
    std::printf("Reveals: %d games (seed %u), %.0f cells opened by a large cascade on average\n",
                spiele, saat, static_cast<double>(geoeffnet) / klicks);
    std::printf("Xlib: a plain Xlib client that puts a 22 x 22 image at the click and flushes; "
                "Qt: a Qt widget\nof the board's size that repaints all of itself in one colour. "
                "Ratios: median of the ratios\ngame / baseline round by round.\n\n");
    std::printf("| %-30s | %6s | %6s | %6s | %6s | %6s | %6s | %6s | %6s |\n", "", "game", "p90",
                "Xlib", "p90", "Qt", "p90", "/Xlib", "/Qt");
    std::printf("|%s|", std::string(32, '-').c_str());
    for (int k = 0; k < 8; ++k) {
        std::printf("%s|", std::string(8, '-').c_str());
    }
    std::printf("\n");
    for (const Reihe* r : reihen) {
        zeile(*r);
    }
    schreibeAus();
    return 0;
}
