// The board for assistive technology: a table of cells that a screen reader can read and press.
#pragma once

class TForm1;

// Lets assistive technology see `form`'s board as a table of cells. Only installs a factory:
// nothing is built until a screen reader asks for the board.
void meldeBrettZugangAn(TForm1* form);

// After a repaint: tells a listening screen reader which cells now read differently. Does
// nothing while no assistive technology is active.
void meldeZellaenderungen();
