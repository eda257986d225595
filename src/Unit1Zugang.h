// The board for assistive technology: the words for its cells and what their actions do.
#pragma once

#include "game/Zug.h"

class QString;
class QWidget;
class TForm1;

// Lets assistive technology see `form`'s board as a table of cells. Nothing is built until a
// screen reader asks for the board.
void meldeBrettZugangAn(TForm1* form);

// Before a move: what the move's message needs to know of the board; 0 while no assistive
// technology is active.
int geraeumtVorDemZug();

// After a move on board cell (spalte, zeile): the cell becomes the focused one and a listening
// screen reader is told the result, in one short message, with the number of cells the move
// opened when it opened more than one. `geraeumtVorher` is geraeumtVorDemZug() of that move.
void meldeZug(int spalte, int zeile, game::Ergebnis ergebnis, int geraeumtVorher);

// After a new game was set up: tells a listening screen reader that the cells changed.
void meldeNeuesBrett();

// After a click on the arrow named `pfeil` scrolled the board: tells where the board now starts.
void meldeRollen(const QString& pfeil);

// After a click on `knopf` cleared a shown outcome: tells that the next click starts a game.
void meldeAusgangGeloescht(QWidget* knopf);
