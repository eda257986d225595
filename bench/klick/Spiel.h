// Playing the game's main window through the X server as a player does: its layout, its board
// read from the pixels, clicks timed to the first changed pixels, new games through its dialog.
// Shared by the click benchmark and the instruction count.
#pragma once

#include "XServer.h"
#include "Zeiger.h"

#include <functional>
#include <random>
#include <vector>

#include <sys/types.h>

namespace klick {

// Cell (s, t) of the screen is centred at (s, t) times the pitch on the board surface, which
// lies at (30, 70) in the window.
constexpr int Pitch = 22;
constexpr int BrettLinks = 30;
constexpr int BrettOben = 70;
constexpr int Links = 1;
constexpr int Rechts = 3;

// The game both click benchmarks play: 24 x 24 with 10 % of the 576 cells mined, the dialog's
// first density; a reveal counts as a large cascade when it opens at least GrosseKaskade cells.
constexpr int Groesse = 24;
constexpr int Minen = 58;
constexpr int GrosseKaskade = 100;

// The benchmark's ways to the X server, kept for the whole run: a connection for the reads, which
// would otherwise cost a connection each poll, and the pointer for the clicks.
struct Anschluss {
    // Ends the benchmark without a server or without XTest.
    Anschluss();
    xserver::Verbindung c;
    xserver::Zeiger zeiger;
};

struct Punkt {
    int x;
    int y;
};

// The centre of screen cell (s, t), in the window.
Punkt zelle(int s, int t);
// The centre of the arrow above the board, which moves the whole board by a row.
Punkt pfeilOben(int groesse);
// The window's size for a board of that size.
int fensterBreite(int groesse);
int fensterHoehe(int groesse);

// Every wait may last this many times as long as usual: a program under valgrind is slow.
void setzeGeduld(double faktor);

// The program's viewable top-level window (with that title if given), or 0 after `ms`.
quint32 warteAufFenster(const Anschluss& x, pid_t pid, const char* titel, double ms);
// Waits until the window is painted: no pixel left black.
void warteAufBild(const Anschluss& x, quint32 w);

// One click at `ort` of the window: ms from the release until the 16 x 16 pixels round `mess`,
// which the click must change, differ from before; ends the benchmark if they never do. One
// put-image request of the server carries a whole repainted area, so these pixels change
// together with the rest of it; polling the whole window would load the server more than the
// repaint itself.
double missKlick(Anschluss& x, quint32 w, Punkt ort, Punkt mess, int knopf);
inline double missKlick(Anschluss& x, quint32 w, Punkt ort, int knopf) {
    return missKlick(x, w, ort, ort, knopf);
}

enum class Zustand { Verdeckt, Offen, Explodiert, Anders };

// The board as it looks: revealed cells are blue, hidden ones grey, an exploded mine red (one
// pixel per cell, beside any digit or picture).
struct Brett {
    int groesse = 0;
    std::vector<Zustand> zellen; // screen column by column
    int offen = 0;
    int verdeckt = 0;
    bool explodiert = false;
    Zustand bei(int s, int t) const {
        return zellen[static_cast<std::size_t>((s - 1) * groesse + t - 1)];
    }
};
Brett lies(const Anschluss& x, quint32 w, int groesse);
// A hidden cell of `brett` drawn at random, in the window; ends the benchmark if there is none.
Punkt zufaelligVerdeckt(const Brett& brett, int groesse, std::mt19937& zufall);

// A new game through the real dialog, its size chosen if asked, after clearing a shown outcome
// first if the game is over; waits until the window shows the fresh board. Returns ms from the
// release of OK to the first changed pixels round a cell the new board must change (a revealed
// or exploded one that the dialog does not cover), or 0 when the board had no such cell.
// `vorOk` runs right before OK is clicked.
double neuesSpiel(Anschluss& x, pid_t spiel, quint32 w, int groesse, bool groesseWaehlen,
                  bool vorbei, const std::function<void()>& vorOk = {});

} // namespace klick
