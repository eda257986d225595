// Painting the board into the board surface, where the cells' looks changed.
#include "Unit1.h"

#include "Fensterfarben.h"
#include "Fensterschrift.h"

#include "game/Raster.h"
#include "game/Spielfeld.h"

#include <algorithm>
#include <array>

using namespace game;

namespace {

// [hidden][Farbe - 1]: squares, octagons in even columns, octagons in odd columns.
constexpr std::array<std::array<QRgb, 3>, 2> Feldfarben{{
    {qRgb(0, 0, 255), qRgb(80, 80, 255), qRgb(100, 100, 255)},       // revealed
    {qRgb(128, 128, 128), qRgb(160, 160, 160), qRgb(180, 180, 180)}, // hidden
}};
constexpr QRgb Explodiert = qRgb(255, 0, 0);
const QColor Ziffernfarbe(200, 200, 200);

enum Bild { KeinBild = -1, Flagge = 0, FalscheFlagge = 1, MineBild = 2 };

QRgb farbeVon(const TFeld& feld) {
    return feld.Aufgedeckt && feld.Mine
               ? Explodiert
               : Feldfarben[feld.Aufgedeckt ? 0 : 1][static_cast<std::size_t>(feld.Farbe - 1)];
}

// The picture on a cell: while the game runs only its flag, after its end also the mines and
// the wrong flags.
int bildVon(const TFeld& feld) {
    if (!SpielLaeuft) {
        if (feld.Mine && !feld.Markiert) {
            return MineBild;
        }
        if (feld.Markiert) {
            return feld.Mine ? Flagge : FalscheFlagge;
        }
    }
    return !feld.Aufgedeckt && feld.Markiert && SpielLaeuft ? Flagge : KeinBild;
}

int zifferVon(const TFeld& feld) {
    return feld.Aufgedeckt && !feld.Mine ? feld.Minenzahl : 0;
}

// Every pixel a cell at centre (x, y) may write: its shape, and a picture, which reaches one row
// below a square.
QRect kastenUm(int x, int y, int nachbarn) {
    return nachbarn == 4 ? QRect(x - 8, y - 8, 16, 17) : QRect(x - 14, y - 14, 29, 29);
}

} // namespace

TForm1::Zellbild TForm1::zellbild(int i, int j) {
    const TFeld& feld = Spielfeld(i, j);
    return {farbeVon(feld), feld.Nachbarn, zifferVon(feld), bildVon(feld)};
}

void TForm1::zeichneZelle(ui::Canvas& c, int i, int j) {
    const TFeld& feld = Spielfeld(i, j);
    const QColor farbe = QColor::fromRgb(farbeVon(feld));
    c.brushColor = farbe;
    c.penColor = farbe;

    const int x = bildschirmSpalte(i) * Rasterweite;
    const int y = bildschirmZeile(j) * Rasterweite;
    if (feld.Nachbarn == 4) {
        c.rectangle(x - 8, y - 8, x + 8, y + 8);
    } else {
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
        c.font = ziffernschrift_;
        c.fontColor = Ziffernfarbe;
        if (feld.Minenzahl != 0 && !feld.Mine) {
            c.textOut(x - 3, y - 7, QString::number(feld.Minenzahl));
        }
    }
    const int bild = bildVon(feld);
    if (bild != KeinBild) {
        ImageList1.draw(c, x - 8, bild == MineBild ? y - 8 : y - 7, bild);
    }
}

void TForm1::zeichneFeld() {
    ui::Canvas& c = imFeld->canvas();
    const Ansicht ansicht{Breite, Hoehe, VersatzX, VersatzY, imFeld->size()};
    // Anything else drawn on the surface since the last call is painted over as a new layout is.
    const bool neueAnsicht = ansicht != ansicht_ || c.drawings() != zeichnungen_;
    ansicht_ = ansicht;

    // The screen cells whose look changed since the last call.
    std::array<QPoint, static_cast<std::size_t>(MaxGroesse) * MaxGroesse> geaendert;
    std::size_t anzahl = 0;
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j) {
            const int s = bildschirmSpalte(i);
            const int t = bildschirmZeile(j);
            Zellbild& vorher =
                zellbilder_[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(t - 1)];
            const Zellbild jetzt = zellbild(i, j);
            if (neueAnsicht || jetzt != vorher) {
                vorher = jetzt;
                geaendert[anzahl++] = QPoint(s, t);
            }
        }
    }

    // A changed cell is drawn again with its neighbours, which reach into its box: past a few
    // dozen cells one pass over the whole board is cheaper.
    if (neueAnsicht ||
        anzahl * 8 > static_cast<std::size_t>(Breite) * static_cast<std::size_t>(Hoehe)) {
        c.setClip(QRect());
        c.brushColor = Fensterfarbe;
        c.fillRect(0, 0, imFeld->width(), imFeld->height());
        // Column by column, row by row: a later cell paints over an earlier one where they meet.
        for (int i = 1; i <= Breite; ++i) {
            for (int j = 1; j <= Hoehe; ++j) {
                zeichneZelle(c, i, j);
            }
        }
        imFeld->update();
        zeichnungen_ = c.drawings();
        return;
    }

    for (std::size_t k = 0; k < anzahl; ++k) {
        const int s = geaendert[k].x();
        const int t = geaendert[k].y();
        const int nachbarn =
            zellbilder_[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(t - 1)].nachbarn;
        const QRect kasten = kastenUm(s * Rasterweite, t * Rasterweite, nachbarn) & imFeld->rect();
        c.setClip(kasten);
        c.brushColor = Fensterfarbe;
        c.fillRect(kasten.left(), kasten.top(), kasten.right() + 1, kasten.bottom() + 1);
        // The cells on the screen round it, in the order of the whole pass.
        std::array<QPoint, 9> umgebung;
        std::size_t n = 0;
        for (int ds = -1; ds <= 1; ++ds) {
            for (int dt = -1; dt <= 1; ++dt) {
                if (s + ds >= 1 && s + ds <= Breite && t + dt >= 1 && t + dt <= Hoehe) {
                    const Treffer z = zelleBei((s + ds) * Rasterweite, (t + dt) * Rasterweite);
                    umgebung[n++] = QPoint(z.spalte, z.zeile);
                }
            }
        }
        std::sort(
            umgebung.begin(), umgebung.begin() + static_cast<std::ptrdiff_t>(n),
            [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
        for (std::size_t m = 0; m < n; ++m) {
            zeichneZelle(c, umgebung[m].x(), umgebung[m].y());
        }
        imFeld->update(kasten);
    }
    c.setClip(QRect());
    zeichnungen_ = c.drawings();
}
