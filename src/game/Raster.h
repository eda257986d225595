// Screen geometry of the board: where a cell is drawn, and which cell a pointer position means.
#pragma once

namespace game {

// The screen column (row) 1..Breite (1..Hoehe) in which board column i (row j) is drawn.
int bildschirmSpalte(int i);
int bildschirmZeile(int j);

struct Treffer {
    int spalte;     // board column 1..Breite
    int zeile;      // board row 1..Hoehe
    bool getroffen; // within 9 pixels of the nearest cell centre in both directions
};

// The cell whose centre is nearest to pixel (x, y) of the board surface, for any signed
// position, screen columns that differ by whole board sizes standing for the same cell.
Treffer zelleBei(int x, int y);

} // namespace game
