// The board for assistive technology: the words for its cells and what their actions do.
#pragma once

#include "game/Spielfeld.h"
#include "game/Zug.h"

#include <bitset>

class QString;
class QWidget;
class TForm1;

// Lets assistive technology see `form`'s board as a table of cells. Nothing is built until a
// screen reader asks for the board.
void meldeBrettZugangAn(TForm1* form);

// What a move's message needs to know of the board from before the move: which cells were open.
struct BrettVorDemZug {
    bool gemerkt = false; // false while no assistive technology is active
    std::bitset<static_cast<std::size_t>(game::MaxGroesse) * game::MaxGroesse> offen;
};

// Before a move: the board as the move's message compares it; nothing while no assistive
// technology is active.
BrettVorDemZug brettVorDemZug();

// After `aktion` on board cell (spalte, zeile): the cell becomes the focused one and a listening
// screen reader is told the result, in one short message: with the number of cells and the
// board rows the move opened when it opened more than one, and with the mines left after a
// right click on a hidden cell. `vorher` is brettVorDemZug() of that move.
void meldeZug(int spalte, int zeile, game::Aktion aktion, game::Ergebnis ergebnis,
              const BrettVorDemZug& vorher);

// After a new game was set up: tells a listening screen reader that the cells changed.
void meldeNeuesBrett();

// After a click on the arrow named `pfeil` scrolled the board: tells where the board now starts.
void meldeRollen(const QString& pfeil);

// After a click on the board of a finished game, which plays nothing: tells what starts a new one.
void meldeSpielVorbei();

// After a click on `knopf` cleared a shown outcome: tells that the next click starts a game.
void meldeAusgangGeloescht(QWidget* knopf);
