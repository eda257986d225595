// Playing the game's main window through the X server.
#include "Spiel.h"

#include <cstdint>

using namespace xmessung;

namespace klick {

namespace {

// The new game button at (1, 10), 81 x 22; in the dialog the size items ("10x10", "18x18",
// "24x24") and the OK button.
constexpr Punkt NeuesSpiel{41, 21};
constexpr int GroesseX = 36;
constexpr int GroesseY[] = {30, 49, 68};
constexpr Punkt Ok{56, 107};

double geduld = 1;

// The 16 x 16 pixels round a point.
Bereich um(Punkt p) {
    return {p.x - 8, p.y - 8, 16, 16};
}

// ms from `los` until the pixels of `b` differ from `vorher`.
double bisAnders(Display* d, Window w, const Bereich& b, const std::vector<std::uint32_t>& vorher,
                 Uhr::time_point los) {
    for (;;) {
        const std::vector<std::uint32_t> jetzt = pixel(d, w, b);
        const Uhr::time_point da = Uhr::now();
        if (!jetzt.empty() && jetzt != vorher) {
            return millisekunden(los, da);
        }
        if (millisekunden(los, da) > 5000 * geduld) {
            abbruch("a click changed no pixel");
        }
        schlafe(0.2);
    }
}

bool ueberlappen(const Bereich& a, const Bereich& b) {
    return a.x < b.x + b.breite && b.x < a.x + a.breite && a.y < b.y + b.hoehe &&
           b.y < a.y + a.hoehe;
}

} // namespace

Punkt zelle(int s, int t) {
    return {BrettLinks + s * Pitch, BrettOben + t * Pitch};
}

Punkt pfeilOben(int groesse) {
    // 30 x 30 below the 40 pixels of the status strip, centred on the board.
    return {BrettLinks + (groesse + 1) * Pitch / 2, 55};
}

int fensterBreite(int groesse) {
    return (groesse + 1) * Pitch + 60;
}

int fensterHoehe(int groesse) {
    return (groesse + 1) * Pitch + 100;
}

void setzeGeduld(double faktor) {
    geduld = faktor;
}

Window warteAufFenster(Display* d, pid_t pid, const char* titel, double ms) {
    const Uhr::time_point los = Uhr::now();
    while (millisekunden(los, Uhr::now()) < ms * geduld) {
        if (const Window w = sichtbaresFenster(d, pid, titel); w != None) {
            return w;
        }
        schlafe(5);
    }
    return None;
}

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
        if (millisekunden(los, Uhr::now()) > 20000 * geduld) {
            abbruch("a window was never painted");
        }
        schlafe(10);
    }
}

double missKlick(Display* d, Window w, Punkt ort, Punkt mess, unsigned knopf) {
    const std::vector<std::uint32_t> vorher = pixel(d, w, um(mess));
    const Bereich fenster = aufDemSchirm(d, w);
    if (vorher.empty() || fenster.breite == 0) {
        abbruch("a window went away");
    }
    const Uhr::time_point los = klicke(d, fenster.x + ort.x, fenster.y + ort.y, knopf);
    const double ms = bisAnders(d, w, um(mess), vorher, los);
    // Lets the rest of the repaint and the program's follow-up settle before the next click.
    schlafe(50);
    return ms;
}

Brett lies(Display* d, Window w, int groesse) {
    const Bereich flaeche{BrettLinks, BrettOben, (groesse + 1) * Pitch, (groesse + 1) * Pitch};
    const std::vector<std::uint32_t> bild = pixel(d, w, flaeche);
    Brett brett;
    brett.groesse = groesse;
    if (bild.empty()) {
        return brett;
    }
    for (int s = 1; s <= groesse; ++s) {
        for (int t = 1; t <= groesse; ++t) {
            const std::uint32_t wert =
                bild[static_cast<std::size_t>((t * Pitch + 7) * flaeche.breite + s * Pitch - 7)];
            const unsigned r = wert >> 16 & 0xff, g = wert >> 8 & 0xff, b = wert & 0xff;
            Zustand z = Zustand::Anders;
            if (b == 255 && r < 128) {
                z = Zustand::Offen;
                ++brett.offen;
            } else if (r == 255 && g == 0 && b == 0) {
                z = Zustand::Explodiert;
                brett.explodiert = true;
            } else if (r == g && g == b && r >= 128 && r <= 180) {
                z = Zustand::Verdeckt;
                ++brett.verdeckt;
            }
            brett.zellen.push_back(z);
        }
    }
    return brett;
}

double neuesSpiel(Display* d, pid_t spiel, Window w, int groesse, bool groesseWaehlen, bool vorbei,
                  const std::function<void()>& vorOk) {
    const Bereich f = aufDemSchirm(d, w);
    const int alteGroesse = (f.breite - 60) / Pitch - 1;
    if (vorbei) {
        // The button shows the outcome, which the first click only clears.
        klicke(d, f.x + NeuesSpiel.x, f.y + NeuesSpiel.y, Links);
        schlafe(50);
    }
    klicke(d, f.x + NeuesSpiel.x, f.y + NeuesSpiel.y, Links);
    Window dialog = warteAufFenster(d, spiel, "Neues Spiel", 2000);
    if (dialog == None) {
        // An outcome shown after all, cleared by that click.
        klicke(d, f.x + NeuesSpiel.x, f.y + NeuesSpiel.y, Links);
        dialog = warteAufFenster(d, spiel, "Neues Spiel", 10000);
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
        schlafe(50);
    }

    // A cell that the fresh board shows hidden and the dialog leaves in sight.
    bool messbar = false;
    Punkt mess{};
    if (!groesseWaehlen && alteGroesse == groesse) {
        const Brett brett = lies(d, w, groesse);
        for (int s = 1; s <= groesse && !messbar; ++s) {
            for (int t = 1; t <= groesse && !messbar; ++t) {
                const Zustand z = brett.bei(s, t);
                mess = zelle(s, t);
                const Bereich b = um(mess);
                messbar = (z == Zustand::Offen || z == Zustand::Explodiert) &&
                          !ueberlappen({f.x + b.x, f.y + b.y, b.breite, b.hoehe}, db);
            }
        }
    }
    const std::vector<std::uint32_t> vorher =
        messbar ? pixel(d, w, um(mess)) : std::vector<std::uint32_t>{};
    if (vorOk) {
        vorOk();
    }
    const Uhr::time_point los = klicke(d, db.x + Ok.x, db.y + Ok.y, Links);
    const double ms = messbar ? bisAnders(d, w, um(mess), vorher, los) : 0;
    while (sichtbaresFenster(d, spiel, "Neues Spiel") != None ||
           aufDemSchirm(d, w).breite != fensterBreite(groesse) ||
           lies(d, w, groesse).verdeckt != groesse * groesse) {
        if (millisekunden(los, Uhr::now()) > 10000 * geduld) {
            abbruch("no fresh board of the chosen size after the dialog");
        }
        schlafe(5);
    }
    schlafe(100);
    return ms;
}

Punkt zufaelligVerdeckt(const Brett& brett, int groesse, std::mt19937& zufall) {
    std::vector<Punkt> verdeckt;
    for (int s = 1; s <= groesse; ++s) {
        for (int t = 1; t <= groesse; ++t) {
            if (brett.bei(s, t) == Zustand::Verdeckt) {
                verdeckt.push_back(zelle(s, t));
            }
        }
    }
    if (verdeckt.empty()) {
        abbruch("a running game with no hidden cell");
    }
    return verdeckt[std::uniform_int_distribution<std::size_t>(0, verdeckt.size() - 1)(zufall)];
}

} // namespace klick
