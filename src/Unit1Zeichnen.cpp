// Painting the whole board into the board surface.
#include "Unit1.h"

#include "Fensterfarben.h"
#include "Fensterschrift.h"

#include "game/Raster.h"
#include "game/Spielfeld.h"

#include <array>

using namespace game;

namespace {

// [hidden][Farbe - 1]: squares, octagons in even columns, octagons in odd columns.
const std::array<std::array<QColor, 3>, 2> Feldfarben{{
    {QColor(0, 0, 255), QColor(80, 80, 255), QColor(100, 100, 255)},       // revealed
    {QColor(128, 128, 128), QColor(160, 160, 160), QColor(180, 180, 180)}, // hidden
}};
const QColor Explodiert(255, 0, 0);
const QColor Ziffernfarbe(200, 200, 200);

// The values are positions in ImageList1, so they must follow the order in which the constructor
// adds flag, crossed flag and mine.
enum Bild { Flagge = 0, FalscheFlagge = 1, MineBild = 2 };

} // namespace

// Repaints everything from the current game state, so callers change the cells, offsets or surface
// size first and call this last.
void TForm1::zeichneFeld() {
    ui::Canvas& c = imFeld->canvas();
    const QFont ziffernschrift = Fensterschrift(); // made once, not once per cell
    c.brushColor = Fensterfarbe;
    // Wiping the whole surface removes old digits and flags, and the corners an octagon would
    // leave where scrolling now puts a square.
    c.fillRect(0, 0, imFeld->width(), imFeld->height());

    // Column by column, row by row: a later cell paints over an earlier one where they meet.
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j) {
            const TFeld& feld = Spielfeld(i, j);
            // An uncovered mine is red whatever its Farbe; otherwise Farbe must be 1 to 3, as it
            // indexes the table unchecked.
            const QColor farbe =
                feld.Aufgedeckt && feld.Mine
                    ? Explodiert
                    : Feldfarben[feld.Aufgedeckt ? 0 : 1][static_cast<std::size_t>(feld.Farbe - 1)];
            c.brushColor = farbe;
            c.penColor = farbe;

            // i and j stay board coordinates; scrolling changes only where the cell is drawn.
            // Screen columns count from 1, so with a grid of 22 column 3 is centred at x = 66.
            const int x = bildschirmSpalte(i) * Rasterweite;
            const int y = bildschirmZeile(j) * Rasterweite;
            if (feld.Nachbarn == 4) {
                c.rectangle(x - 8, y - 8, x + 8, y + 8);
            } else {
                // Neighbours share edges: the right side at x + 14 is where a square centred at x
                // + 22 begins, 22 - 8 = 14.
                const std::array<QPoint, 8> ecken{{{x - 8, y - 14},
                                                   {x + 8, y - 14},
                                                   {x + 14, y - 8},
                                                   {x + 14, y + 8},
                                                   {x + 8, y + 14},
                                                   {x - 8, y + 14},
                                                   {x - 14, y + 8},
                                                   {x - 14, y - 8}}};
                c.polygon(ecken);
            }

            if (feld.Aufgedeckt) {
                c.font = ziffernschrift;
                c.fontColor = Ziffernfarbe;
                // A count of 0 leaves the cell blank.
                if (feld.Minenzahl != 0 && !feld.Mine) {
                    c.textOut(x - 3, y - 7, QString::number(feld.Minenzahl));
                }
            } else if (feld.Markiert && SpielLaeuft) {
                ImageList1.draw(c, x - 8, y - 7, Flagge);
            }

            // Once the game is over the mines show, the exploded one on its red cell; at most one
            // of these three cases applies.
            if (!SpielLaeuft) {
                if (feld.Mine && !feld.Markiert) {
                    ImageList1.draw(c, x - 8, y - 8, MineBild);
                }
                if (feld.Mine && feld.Markiert) {
                    ImageList1.draw(c, x - 8, y - 7, Flagge);
                }
                if (!feld.Mine && feld.Markiert) {
                    ImageList1.draw(c, x - 8, y - 7, FalscheFlagge);
                }
            }
        }
    }
}
