// Drawing operations on a retained bitmap.
#include "platform/Canvas.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace ui {

using namespace detail;

namespace {

// A drawing that may write the pixels of `z.bereich`, for the Bitmap's pass.
void notiere(Bitmap& b, const Bitmap::Zeichnung& z, std::span<const QPoint> punkte = {}) {
    if (!z.bereich.isEmpty()) {
        b.notiere(z, punkte);
    }
}

// Rows ya .. yb - 1, as far as they lie on the bitmap, are about to be written.
void brauche(Bitmap& b, std::int64_t ya, std::int64_t yb) {
    if (ya < yb && ya < b.bild().height() && yb > 0) {
        b.zeilen(static_cast<int>(std::min<std::int64_t>(yb, b.bild().height())));
    }
}

} // namespace

void Canvas::fillRect(int x1, int y1, int x2, int y2) {
    Bitmap& b = flaeche_();
    QImage& bild = b.bild();
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    notiere(b, {Bitmap::Flaeche{x1, y1, x2, y2, brushColor.rgba()},
                aufDemBild(x1, y1, x2, y2, bild), true});
    int bis = std::min(y2, bild.height());
    if (x1 <= 0 && x2 >= bild.width() && y1 < bild.height() && y2 >= bild.height()) {
        // Whole rows down to the bottom: those without pixels need only the colour.
        b.fuelleAb(std::max(y1, 0), brushColor);
        bis = b.fertig();
    } else {
        brauche(b, y1, y2);
    }
    Schreiber s(bild);
    const QRgb pinsel = brushColor.rgb();
    for (int y = std::max(y1, 0); y < bis; ++y) {
        s.lauf(y, x1, std::int64_t{x2} - 1, pinsel);
    }
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
    Bitmap& b = flaeche_();
    QImage& bild = b.bild();
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    notiere(b, {Bitmap::Rechteck{x1, y1, x2, y2, brushColor.rgba(), penColor.rgba()},
                aufDemBild(x1, y1, x2, y2, bild), true});
    brauche(b, y1, y2);
    Schreiber s(bild);
    const QRgb pinsel = brushColor.rgb();
    const QRgb stift = penColor.rgb();
    const int rechts = x2 - 1;
    const int unten = y2 - 1;
    for (int y = std::max(y1, 0); y <= std::min(unten, s.hoehe() - 1); ++y) {
        if (y == y1 || y == unten) {
            s.lauf(y, x1, rechts, stift);
        } else {
            s.lauf(y, x1, rechts, pinsel);
            s.lauf(y, x1, x1, stift);
            s.lauf(y, rechts, rechts, stift);
        }
    }
}

void Canvas::polygon(std::span<const QPoint> punkte) {
    Bitmap& b = flaeche_();
    QImage& bild = b.bild();
    if (punkte.empty()) {
        return;
    }
    int xmin = INT_MAX;
    int xmax = INT_MIN;
    int ymin = INT_MAX;
    int ymax = INT_MIN;
    for (const QPoint& p : punkte) {
        xmin = std::min(xmin, p.x());
        xmax = std::max(xmax, p.x());
        ymin = std::min(ymin, p.y());
        ymax = std::max(ymax, p.y());
    }
    notiere(b,
            {Bitmap::Vieleck{brushColor.rgba(), penColor.rgba()},
             aufDemBild(xmin, ymin, std::int64_t{xmax} + 1, std::int64_t{ymax} + 1, bild)},
            punkte);
    // The rows that can show, and the one beyond each edge of the bitmap: the outline of a row
    // depends on the rows next to it.
    const int ya = std::max(ymin, -1);
    const int yb = std::min(ymax, bild.height());
    if (ya > yb) {
        return;
    }
    vieleckZeilen(punkte, ya, yb, zeilen_);

    brauche(b, ya, std::int64_t{yb} + 1);
    Schreiber s(bild);
    const QRgb pinsel = brushColor.rgb();
    const QRgb stift = penColor.rgb();
    const bool umrandet = pinsel != stift;
    fuelleVieleck(s, zeilen_, ya, yb, pinsel, stift, umrandet);
}

void Canvas::textOut(int x, int y, const QString& text) {
    Bitmap& b = flaeche_();
    QImage& bild = b.bild();
    const Schriftzug& s = schriftzuege_.hole(font, text);
    notiere(b, {Bitmap::Text{x, y, s.nummer, brushColor.rgba(), fontColor.rgba()},
                aufDemBild(std::int64_t{x} + s.umriss.left(), std::int64_t{y} + s.umriss.top(),
                           std::int64_t{x} + s.umriss.right() + 1,
                           std::int64_t{y} + s.umriss.bottom() + 1, bild)});
    brauche(b, std::int64_t{y} + s.oben, std::int64_t{y} + s.unten);
    Schreiber w(bild);
    const QRgb grund = brushColor.rgb();
    const QRgb schrift = fontColor.rgb();
    for (std::int64_t r = y; r < std::int64_t{y} + s.hoehe; ++r) {
        w.lauf(r, x, std::int64_t{x} + s.breite - 1, grund);
    }
    for (const Lauf& l : s.laeufe) {
        w.lauf(std::int64_t{y} + l.y, std::int64_t{x} + l.xa, std::int64_t{x} + l.xb, schrift);
    }
}

void Canvas::draw(int x, int y, const QImage& bild) {
    Bitmap& b = flaeche_();
    QImage& ziel = b.bild();
    notiere(b, {Bitmap::Bild{x, y, bild.cacheKey()},
                aufDemBild(x, y, std::int64_t{x} + bild.width(), std::int64_t{y} + bild.height(),
                           ziel)});
    brauche(b, y, std::int64_t{y} + bild.height());
    Schreiber(ziel).maske(x, y, bild);
}

} // namespace ui
