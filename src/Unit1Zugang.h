// The board for assistive technology: the words for its cells and what their actions do.
#pragma once

#include "game/Zug.h"

class TForm1;

// Lets assistive technology see `form`'s board as a table of cells. Nothing is built until a
// screen reader asks for the board.
void meldeBrettZugangAn(TForm1* form);

// After a repaint: tells a listening screen reader which cells now read differently. Does
// nothing while no assistive technology is active.
void meldeZellaenderungen();

// After a move on board cell (spalte, zeile): the cell becomes the focused one and a listening
// screen reader is told the result, in one short message.
void meldeZug(int spalte, int zeile, game::Ergebnis ergebnis);
