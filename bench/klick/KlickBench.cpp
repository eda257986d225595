// Click-to-repaint benchmark on a private Xvfb server: real XTest clicks, and the time from the
// release to the first changed pixels that the X server holds, for the game and, click by click
// in turn, for Qt programs: one whose one widget changes colour on every click, and floors that
// refill a retained image of the board's size on every click and show only the changed cell,
// bare or with a status strip, or, for the cascade, show the whole image with a status strip.
#include "XMessung.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace xmessung;

namespace {

// The game's layout: cell (s, t) of the board is centred at (s, t) times the pitch on the board
// surface, which lies at (30, 70) in the window; the new game button is at (1, 10), 81 x 22.
constexpr int Pitch = 22;
constexpr int BrettLinks = 30;
constexpr int BrettOben = 70;
constexpr int NeuesSpielX = 41;
constexpr int NeuesSpielY = 21;
// In the new-game dialog: the size items ("10x10", "18x18", "24x24") and the OK button.
constexpr int GroesseX = 36;
constexpr int GroesseY[] = {30, 49, 68};
constexpr int OkX = 56;
constexpr int OkY = 107;

constexpr unsigned Links = 1;
constexpr unsigned Rechts = 3;
// A reveal counts as a large cascade when it opens at least this many cells.
constexpr int GrosseKaskade = 100;

struct Punkt {
    int x;
    int y;
};

Punkt zelle(int s, int t) {
    return {BrettLinks + s * Pitch, BrettOben + t * Pitch};
}

Window warteAufFenster(Display* d, pid_t pid, const char* titel, double ms) {
    const Uhr::time_point los = Uhr::now();
    while (millisekunden(los, Uhr::now()) < ms) {
        if (const Window w = sichtbaresFenster(d, pid, titel); w != None) {
            return w;
        }
        schlafe(5);
    }
    return None;
}

// Waits until the window is painted: no pixel left black.
void warteAufBild(Display* d, Window w) {
    const Uhr::time_point los = Uhr::now();
    for (;;) {
        const Bereich b = aufDemSchirm(d, w);
        bool schwarz = b.breite == 0;
        for (const std::uint32_t wert : pixel(d, w, {0, 0, b.breite, b.hoehe})) {
            schwarz = schwarz || wert == 0;
        }
        if (!schwarz) {
            return;
        }
        if (millisekunden(los, Uhr::now()) > 20000) {
            abbruch("a window was never painted");
        }
        schlafe(10);
    }
}

// One click at a point of the window: ms from the release until the 16 x 16 pixels round the
// point, which the click must change, differ from before. One put-image request of the server
// carries a whole repainted area, so these pixels change together with the rest of it; polling
// the whole window instead would load the server more than the repaint itself.
double missKlick(Display* d, Window w, Punkt p, unsigned knopf) {
    const Bereich um{p.x - 8, p.y - 8, 16, 16};
    const std::vector<std::uint32_t> vorher = pixel(d, w, um);
    const Bereich fenster = aufDemSchirm(d, w);
    if (vorher.empty() || fenster.breite == 0) {
        abbruch("a window went away");
    }
    const Uhr::time_point los = klicke(d, fenster.x + p.x, fenster.y + p.y, knopf);
    for (;;) {
        const std::vector<std::uint32_t> jetzt = pixel(d, w, um);
        const Uhr::time_point da = Uhr::now();
        if (!jetzt.empty() && jetzt != vorher) {
            // Lets the rest of the repaint and the program's follow-up settle before the next.
            schlafe(50);
            return millisekunden(los, da);
        }
        if (millisekunden(los, da) > 5000) {
            abbruch("a click changed no pixel");
        }
        schlafe(0.2);
    }
}

struct Reihe {
    std::string name;
    std::vector<double> spiel;
    std::vector<double> basis; // the one-colour widget
    std::vector<double> boden; // the retained image showing only the changed cell
    // The floor that does what the game must: a flag's cell, or after a cascade the whole
    // image, shown anew, and the status strip written.
    std::vector<double> voll;
};

// How the board looks: the revealed cells are blue, the hidden ones grey (one pixel per cell,
// beside any digit or picture).
struct Brett {
    int offen = 0;
    int verdeckt = 0;
    bool explodiert = false;
};

Brett lies(Display* d, Window w, int groesse) {
    const Bereich flaeche{BrettLinks, BrettOben, (groesse + 1) * Pitch, (groesse + 1) * Pitch};
    const std::vector<std::uint32_t> bild = pixel(d, w, flaeche);
    Brett brett;
    if (bild.empty()) {
        return brett;
    }
    for (int s = 1; s <= groesse; ++s) {
        for (int t = 1; t <= groesse; ++t) {
            const std::uint32_t wert =
                bild[static_cast<std::size_t>((t * Pitch + 7) * flaeche.breite + s * Pitch - 7)];
            const unsigned r = wert >> 16 & 0xff, g = wert >> 8 & 0xff, b = wert & 0xff;
            if (b == 255 && r < 128) {
                ++brett.offen;
            } else if (r == 255 && g == 0 && b == 0) {
                brett.explodiert = true;
            } else if (r == g && g == b && r >= 128 && r <= 180) {
                ++brett.verdeckt;
            }
        }
    }
    return brett;
}

// Starts a new game through the real dialog, choosing its size if asked, and waits until the
// window shows the fresh board of that size.
void neuesSpiel(Display* d, const Programm& spiel, Window w, int groesse, bool groesseWaehlen) {
    const Bereich f = aufDemSchirm(d, w);
    klicke(d, f.x + NeuesSpielX, f.y + NeuesSpielY, Links);
    Window dialog = warteAufFenster(d, spiel.pid(), "Neues Spiel", 2000);
    if (dialog == None) {
        // The button showed an outcome, which the first click only cleared.
        klicke(d, f.x + NeuesSpielX, f.y + NeuesSpielY, Links);
        dialog = warteAufFenster(d, spiel.pid(), "Neues Spiel", 10000);
    }
    if (dialog == None) {
        abbruch("the new-game dialog did not open");
    }
    const Bereich db = aufDemSchirm(d, dialog);
    if (groesseWaehlen) {
        klicke(d, db.x + GroesseX,
               db.y + GroesseY[groesse == 10   ? 0
                               : groesse == 18 ? 1
                                               : 2],
               Links);
    }
    klicke(d, db.x + OkX, db.y + OkY, Links);
    const Uhr::time_point los = Uhr::now();
    while (sichtbaresFenster(d, spiel.pid(), "Neues Spiel") != None ||
           aufDemSchirm(d, w).breite != (groesse + 1) * Pitch + 60 ||
           lies(d, w, groesse).verdeckt != groesse * groesse) {
        if (millisekunden(los, Uhr::now()) > 10000) {
            abbruch("no fresh board of the chosen size after the dialog");
        }
        schlafe(5);
    }
    schlafe(100);
}

// The programs the game is compared with for one board size, each a control of the board's
// size: the one-colour widget left of the game, the bare floor right of it, below them the floor
// with a status strip showing the whole image (left) or the cell (right).
struct Vergleich {
    std::unique_ptr<Programm> basis, boden, ganz, leiste;
    Window basisFenster = None, bodenFenster = None, ganzFenster = None, leisteFenster = None;
    Punkt mitte{};
};

std::unique_ptr<Vergleich> vergleiche(const XServer& server, int groesse) {
    Display* d = server.anzeige();
    const std::string seite = std::to_string((groesse + 1) * Pitch);
    auto v = std::make_unique<Vergleich>();
    v->basis = std::make_unique<Programm>(
        server, std::vector<std::string>{KLICK_BASIS, seite, seite, "0", "0"});
    v->boden = std::make_unique<Programm>(
        server, std::vector<std::string>{KLICK_BODEN, seite, seite, "1950", "0", "zelle", "ohne"});
    v->ganz = std::make_unique<Programm>(
        server, std::vector<std::string>{KLICK_BODEN, seite, seite, "0", "720", "ganz", "leiste"});
    v->leiste = std::make_unique<Programm>(
        server,
        std::vector<std::string>{KLICK_BODEN, seite, seite, "1950", "720", "zelle", "leiste"});
    for (auto [programm, fenster] :
         {std::pair{v->basis.get(), &v->basisFenster}, std::pair{v->boden.get(), &v->bodenFenster},
          std::pair{v->ganz.get(), &v->ganzFenster},
          std::pair{v->leiste.get(), &v->leisteFenster}}) {
        *fenster = warteAufFenster(d, programm->pid(), nullptr, 20000);
        if (*fenster == None) {
            abbruch("a baseline showed no window");
        }
        warteAufBild(d, *fenster);
    }
    v->mitte = {(groesse + 1) * Pitch / 2, (groesse + 1) * Pitch / 2};
    return v;
}

void zeile(const Reihe& r) {
    std::printf("| %-38s | %6.2f | %6.2f | %6.2f | %6.2f | %6.2f | %6.2f | %6.2f | %6.2f | %5.2f "
                "| %5.2f | %5.2f |\n",
                r.name.c_str(), median(r.spiel), quantil(r.spiel, 0.9), median(r.basis),
                quantil(r.basis, 0.9), median(r.boden), quantil(r.boden, 0.9), median(r.voll),
                quantil(r.voll, 0.9), gepaarterQuotient(r.spiel, r.basis),
                gepaarterQuotient(r.spiel, r.boden), gepaarterQuotient(r.spiel, r.voll));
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
    const std::string lastVorher = last();

    // Wide enough that the game, centred, never overlaps the baselines left and right of it.
    const XServer server(2560, 1440);
    Display* d = server.anzeige();
    const Programm spiel(server, {programm});
    const Window fenster = warteAufFenster(d, spiel.pid(), "Oktaquad", 20000);
    if (fenster == None) {
        abbruch("the game showed no window");
    }
    warteAufBild(d, fenster);

    // Every other click lands 4 pixels left or right of the cell's centre: still the same cell,
    // but never a double click.
    const auto daneben = [](Punkt p, int k) { return Punkt{p.x + (k % 2 == 0 ? -4 : 4), p.y}; };

    std::vector<Reihe> reihen;
    std::mt19937 zufall(saat);
    long geoeffnet = 0;
    int versuche = 0;
    for (const int groesse : {10, 18, 24}) {
        if (groesse != 10) {
            neuesSpiel(d, spiel, fenster, groesse, true);
        }
        const std::unique_ptr<Vergleich> v = vergleiche(server, groesse);
        Reihe flagge{"flag toggle, " + std::to_string(groesse) + " x " + std::to_string(groesse),
                     {},
                     {},
                     {},
                     {}};
        const Punkt z = zelle(groesse / 2, groesse / 2);
        for (int k = 0; k < klicks; ++k) {
            // The order turns round by round, so that none always follows the same other.
            for (int n = 0; n < 4; ++n) {
                switch ((k + n) % 4) {
                case 0:
                    flagge.spiel.push_back(missKlick(d, fenster, daneben(z, k), Rechts));
                    break;
                case 1:
                    flagge.basis.push_back(
                        missKlick(d, v->basisFenster, daneben(v->mitte, k), Rechts));
                    break;
                case 2:
                    flagge.boden.push_back(
                        missKlick(d, v->bodenFenster, daneben(v->mitte, k), Rechts));
                    break;
                default:
                    flagge.voll.push_back(
                        missKlick(d, v->leisteFenster, daneben(v->mitte, k), Rechts));
                    break;
                }
            }
        }
        reihen.push_back(std::move(flagge));
        if (groesse != 24) {
            continue;
        }

        // A fresh game per reveal, since a cascade opens its cells only once. Where the mines
        // lie cannot be seen before, so a reveal whose cascade proves small is not counted.
        std::uniform_int_distribution<int> feld(1, 24);
        Reihe kaskade{"reveal with a large cascade, 24 x 24", {}, {}, {}, {}};
        while (static_cast<int>(kaskade.spiel.size()) < klicks) {
            if (++versuche > 50 * klicks + 50) {
                abbruch("too few large cascades");
            }
            if (versuche > 1) {
                neuesSpiel(d, spiel, fenster, 24, false);
            }
            const Punkt p = zelle(feld(zufall), feld(zufall));
            const double ms = missKlick(d, fenster, p, Links);
            const Brett brett = lies(d, fenster, 24);
            if (brett.explodiert || brett.offen < GrosseKaskade) {
                continue;
            }
            geoeffnet += brett.offen;
            kaskade.spiel.push_back(ms);
            const int k = static_cast<int>(kaskade.spiel.size());
            kaskade.basis.push_back(missKlick(d, v->basisFenster, daneben(v->mitte, k), Links));
            kaskade.boden.push_back(missKlick(d, v->bodenFenster, daneben(v->mitte, k), Links));
            kaskade.voll.push_back(missKlick(d, v->ganzFenster, daneben(v->mitte, k), Links));
        }
        reihen.push_back(std::move(kaskade));
    }
    if (!spiel.laeuft()) {
        abbruch("the game ended during the benchmark");
    }
    for (const Reihe& r : reihen) {
        const auto n = static_cast<std::size_t>(klicks);
        pruefeReihe(r.name + ", game", r.spiel, n);
        pruefeReihe(r.name + ", one-colour baseline", r.basis, n);
        pruefeReihe(r.name + ", floor", r.boden, n);
        pruefeReihe(r.name + ", floor with strip", r.voll, n);
    }

    std::printf("Click to repaint: ms from the release to the first changed pixels, %d clicks "
                "each (load before: %s, after: %s)\n",
                klicks, lastVorher.c_str(), last().c_str());
    std::printf("Cascades: %d reveals tried (seed %u), %d counted, %.0f cells opened on average\n",
                versuche, saat, klicks, static_cast<double>(geoeffnet) / klicks);
    std::printf("1 col.: a widget that repaints all of itself in one colour; floor: a retained "
                "image refilled\nwhole on every click, only the changed 22 x 22 cell repainted; "
                "strip: the floor that also\nsets a label's text and a progress bar's value, and "
                "for the cascade repaints the whole\nimage. Ratios: median of the ratios game / "
                "baseline round by round.\n\n");
    std::printf("| %-38s | %6s | %6s | %6s | %6s | %6s | %6s | %6s | %6s | %5s | %5s | %5s |\n", "",
                "game", "p90", "1 col.", "p90", "floor", "p90", "strip", "p90", "/1col", "/flr",
                "/strp");
    std::printf("|%s|", std::string(40, '-').c_str());
    for (int k = 0; k < 8; ++k) {
        std::printf("%s|", std::string(8, '-').c_str());
    }
    std::printf("%s|%s|%s|\n", std::string(7, '-').c_str(), std::string(7, '-').c_str(),
                std::string(7, '-').c_str());
    for (const Reihe& r : reihen) {
        zeile(r);
    }
    schreibeAus();
    return 0;
}
