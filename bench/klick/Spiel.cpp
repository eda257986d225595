// Playing the game's main window through the X server.
#include "Spiel.h"

#include "Messung.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>

using namespace messung;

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
QRect um(Punkt p) {
    return {p.x - 8, p.y - 8, 16, 16};
}

// ms from `los` until the pixels of `b` differ from `vorher`. The click returns once the server
// has handled the release and the first look comes a pause after: so the looks fall where they
// fell when they went through the clicks' connection, whose first look the server answered with
// the release. The times come in steps of a pause and a round trip, and looks a little earlier
// move a repaint near a step's edge by a whole step.
double bisAnders(const Anschluss& x, quint32 w, const QRect& b, const QImage& vorher,
                 Uhr::time_point los) {
    for (;;) {
        schlafe(0.2);
        const QImage jetzt = xserver::bild(w, b, x.c.get());
        const Uhr::time_point da = Uhr::now();
        if (!jetzt.isNull() && jetzt != vorher) {
            return millisekunden(los, da);
        }
        if (millisekunden(los, da) > 5000 * geduld) {
            abbruch("a click changed no pixel");
        }
    }
}

// The program's viewable top-level window with that title (any if none is given), or 0.
quint32 sichtbaresFenster(const Anschluss& x, pid_t pid, const char* titel) {
    for (const quint32 w : xserver::fensterVon(pid, x.c.get())) {
        if (titel == nullptr ||
            xserver::text(w, "WM_NAME", x.c.get()) == QString::fromUtf8(titel)) {
            return w;
        }
    }
    return 0;
}

// Whether every pixel of the picture has a colour other than black; false for none.
bool ueberallBemalt(const QImage& bild) {
    if (bild.isNull()) {
        return false;
    }
    for (int y = 0; y < bild.height(); ++y) {
        const auto* zeile = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
        for (int x = 0; x < bild.width(); ++x) {
            if ((zeile[x] & 0xffffffu) == 0) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

Anschluss::Anschluss() : c(xserver::verbinde()) {
    if (!c || !zeiger.bereit()) {
        abbruch("cannot connect to the X server, or it has no XTest extension");
    }
}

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

quint32 warteAufFenster(const Anschluss& x, pid_t pid, const char* titel, double ms) {
    const Uhr::time_point los = Uhr::now();
    while (millisekunden(los, Uhr::now()) < ms * geduld) {
        if (const quint32 w = sichtbaresFenster(x, pid, titel); w != 0) {
            return w;
        }
        schlafe(5);
    }
    return 0;
}

void warteAufBild(const Anschluss& x, quint32 w) {
    const Uhr::time_point los = Uhr::now();
    for (;;) {
        if (ueberallBemalt(xserver::bild(w, {}, x.c.get()))) {
            return;
        }
        if (millisekunden(los, Uhr::now()) > 20000 * geduld) {
            abbruch("a window was never painted");
        }
        schlafe(10);
    }
}

double missKlick(Anschluss& x, quint32 w, Punkt ort, Punkt mess, int knopf) {
    const QImage vorher = xserver::bild(w, um(mess), x.c.get());
    const QRect fenster = xserver::innen(w, x.c.get());
    if (vorher.isNull() || fenster.isEmpty()) {
        abbruch("a window went away");
    }
    const Uhr::time_point los = x.zeiger.klicke(fenster.x() + ort.x, fenster.y() + ort.y, knopf);
    const double ms = bisAnders(x, w, um(mess), vorher, los);
    // Lets the rest of the repaint and the program's follow-up settle before the next click.
    schlafe(50);
    return ms;
}

Brett lies(const Anschluss& x, quint32 w, int groesse) {
    const QRect flaeche(BrettLinks, BrettOben, (groesse + 1) * Pitch, (groesse + 1) * Pitch);
    const QImage bild = xserver::bild(w, flaeche, x.c.get());
    Brett brett;
    brett.groesse = groesse;
    if (bild.isNull()) {
        return brett;
    }
    for (int s = 1; s <= groesse; ++s) {
        for (int t = 1; t <= groesse; ++t) {
            const std::uint32_t wert = bild.pixel(s * Pitch - 7, t * Pitch + 7) & 0xffffffu;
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

double neuesSpiel(Anschluss& x, pid_t spiel, quint32 w, int groesse, bool groesseWaehlen,
                  bool vorbei, const std::function<void()>& vorOk) {
    const QRect f = xserver::innen(w, x.c.get());
    const int alteGroesse = (f.width() - 60) / Pitch - 1;
    const QPoint knopf = f.topLeft() + QPoint(NeuesSpiel.x, NeuesSpiel.y);
    if (vorbei) {
        // The button shows the outcome, which the first click only clears.
        x.zeiger.klicke(knopf.x(), knopf.y(), Links);
        schlafe(50);
    }
    x.zeiger.klicke(knopf.x(), knopf.y(), Links);
    quint32 dialog = warteAufFenster(x, spiel, "Neues Spiel", 2000);
    if (dialog == 0) {
        // An outcome shown after all, cleared by that click.
        x.zeiger.klicke(knopf.x(), knopf.y(), Links);
        dialog = warteAufFenster(x, spiel, "Neues Spiel", 10000);
    }
    if (dialog == 0) {
        abbruch("the new-game dialog did not open");
    }
    const QRect db = xserver::innen(dialog, x.c.get());
    if (groesseWaehlen) {
        x.zeiger.klicke(db.x() + GroesseX,
                        db.y() + GroesseY[groesse == 10   ? 0
                                          : groesse == 18 ? 1
                                                          : 2],
                        Links);
        schlafe(50);
    }

    // A cell that the fresh board shows hidden and the dialog leaves in sight.
    bool messbar = false;
    Punkt mess{};
    if (!groesseWaehlen && alteGroesse == groesse) {
        const Brett brett = lies(x, w, groesse);
        for (int s = 1; s <= groesse && !messbar; ++s) {
            for (int t = 1; t <= groesse && !messbar; ++t) {
                const Zustand z = brett.bei(s, t);
                mess = zelle(s, t);
                messbar = (z == Zustand::Offen || z == Zustand::Explodiert) &&
                          !um(mess).translated(f.topLeft()).intersects(db);
            }
        }
    }
    const QImage vorher = messbar ? xserver::bild(w, um(mess), x.c.get()) : QImage();
    if (vorOk) {
        vorOk();
    }
    const Uhr::time_point los = x.zeiger.klicke(db.x() + Ok.x, db.y() + Ok.y, Links);
    const double ms = messbar ? bisAnders(x, w, um(mess), vorher, los) : 0;
    while (sichtbaresFenster(x, spiel, "Neues Spiel") != 0 ||
           xserver::innen(w, x.c.get()).width() != fensterBreite(groesse) ||
           lies(x, w, groesse).verdeckt != groesse * groesse) {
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
