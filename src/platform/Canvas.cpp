// Drawing operations on a retained bitmap.
#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace ui {

using namespace detail;

// Without a Bitmap behind the image there is no pass to note anything for. A drawing with an empty
// area is dropped too, so shapes moving about outside the bitmap do not make one pass differ from
// the next.
void Canvas::Ziel::notiere(Bitmap::Zeichnung z, std::span<const QPoint> punkte) const {
    if (flaeche == nullptr) {
        return;
    }
    if (!z.bereich.isEmpty()) {
        flaeche->notiere(z, punkte);
    }
}

// The bounds are 64-bit so that callers can add sizes to extreme coordinates without overflow.
// Rows get their pixels from the top down, so yb alone decides how many: on a bitmap 100 high, 90
// to 130 asks for zeilen(100), while -5 to 0 asks for nothing.
void Canvas::Ziel::brauche(std::int64_t ya, std::int64_t yb) const {
    if (flaeche != nullptr && ya < yb && ya < bild.height() && yb > 0) {
        flaeche->zeilen(static_cast<int>(std::min<std::int64_t>(yb, bild.height())));
    }
}

// Asked afresh by every operation, so the callback may yield another bitmap each time. The
// references in the result are meant for that one operation.
Canvas::Ziel Canvas::ziel() {
    if (flaeche_) {
        Bitmap& b = flaeche_();
        return {b.bild(), &b};
    }
    return {ziel_(), nullptr};
}

void Canvas::fillRect(int x1, int y1, int x2, int y2) {
    const Ziel z = ziel();
    QImage& bild = z.bild;
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    // Written straight, the fill ignores what lay beneath and covers its whole area; otherwise it
    // counts as blending and as covering nothing.
    z.notiere({Bitmap::Flaeche{x1, y1, x2, y2, brushColor.rgba()}, aufDemBild(x1, y1, x2, y2, bild),
               !direkt(bild, {brushColor}), direkt(bild, {brushColor})});
    int bis = std::min(y2, bild.height());
    if (z.flaeche != nullptr && x1 <= 0 && x2 >= bild.width() && y1 < bild.height() &&
        y2 >= bild.height() && brushColor.alpha() == 255) {
        // Whole rows down to the bottom: those without pixels need only the colour.
        z.flaeche->fuelleAb(std::max(y1, 0), brushColor);
        // Read after fuelleAb, which may change it. With 40 rows filled in out of 1000, clearing
        // the whole bitmap writes rows 0 to 39 and leaves the rest to the colour.
        bis = z.flaeche->fertig();
    } else {
        z.brauche(y1, y2);
    }
    Schreiber s(bild, {brushColor});
    const Farbe pinsel(brushColor);
    for (int y = std::max(y1, 0); y < bis; ++y) {
        s.lauf(y, x1, std::int64_t{x2} - 1, pinsel);
    }
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
    const Ziel z = ziel();
    QImage& bild = z.bild;
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    z.notiere({Bitmap::Rechteck{x1, y1, x2, y2, brushColor.rgba(), penColor.rgba()},
               aufDemBild(x1, y1, x2, y2, bild), !direkt(bild, {brushColor, penColor}),
               direkt(bild, {brushColor, penColor})});
    z.brauche(y1, y2);
    Schreiber s(bild, {brushColor, penColor});
    const Farbe pinsel(brushColor);
    const Farbe stift(penColor);
    const int rechts = x2 - 1;
    const int unten = y2 - 1;
    for (int y = std::max(y1, 0); y <= std::min(unten, s.hoehe() - 1); ++y) {
        // Compared with the unclipped edges: a rectangle starting at y1 = -4 shows no top line in
        // row 0, just its sides.
        if (y == y1 || y == unten) {
            s.lauf(y, x1, rechts, stift);
        } else {
            s.lauf(y, x1, rechts, pinsel);
            // The sides go over the fill, so they must come after it. lauf includes both end
            // columns, hence one pixel here.
            s.lauf(y, x1, x1, stift);
            s.lauf(y, rechts, rechts, stift);
        }
    }
}

void Canvas::polygon(std::span<const QPoint> punkte) {
    const Ziel z = ziel();
    QImage& bild = z.bild;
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
    // The area is the bounding box, which a polygon need not fill, so the drawing is never marked
    // as covering it.
    z.notiere({Bitmap::Vieleck{brushColor.rgba(), penColor.rgba()},
               aufDemBild(xmin, ymin, std::int64_t{xmax} + 1, std::int64_t{ymax} + 1, bild),
               !direkt(bild, {brushColor, penColor})},
              punkte);
    // The rows that can show, and the one beyond each edge of the bitmap: the outline of a row
    // depends on the rows next to it.
    const int ya = std::max(ymin, -1);
    const int yb = std::min(ymax, bild.height());
    if (ya > yb) {
        return;
    }
    vieleckZeilen(punkte, ya, yb, zeilen_);

    // yb is itself a row of the polygon, hence the 1 added; brauche cuts off the extra rows beyond
    // the edges.
    z.brauche(ya, std::int64_t{yb} + 1);
    Schreiber s(bild, {brushColor, penColor});
    const Farbe pinsel(brushColor);
    const Farbe stift(penColor);
    // In equal colours the outline could not be told from the fill.
    const bool umrandet = brushColor.rgba64() != penColor.rgba64();
    fuelleVieleck(s, zeilen_, ya, yb, pinsel, stift, umrandet);
}

void Canvas::textOut(int x, int y, const QString& text) {
    const Ziel z = ziel();
    QImage& bild = z.bild;
    const Schriftzug& s = schriftzuege_.hole(font, text);
    const bool gemalt = !s.scharf || !direkt(bild, {brushColor, fontColor});
    // The number stands in for text and font, so passes compare without the string. The outline is
    // relative to (x, y), its right and bottom edges inclusive.
    z.notiere({Bitmap::Text{x, y, s.nummer, brushColor.rgba(), fontColor.rgba()},
               aufDemBild(std::int64_t{x} + s.umriss.left(), std::int64_t{y} + s.umriss.top(),
                          std::int64_t{x} + s.umriss.right() + 1,
                          std::int64_t{y} + s.umriss.bottom() + 1, bild),
               gemalt});
    z.brauche(std::int64_t{y} + s.oben, std::int64_t{y} + s.unten);
    if (gemalt) {
        // Blended glyphs or colours: only the font's own renderer gets them right.
        QPainter p(&bild);
        hart(p);
        QFont f = font;
        f.setStyleStrategy(QFont::NoAntialias);
        p.setFont(f);
        p.fillRect(QRect(x, y, s.breite, s.hoehe), brushColor);
        p.setPen(fontColor);
        // drawText takes the baseline, whereas y is the top of the text, so the ascent is added.
        p.drawText(QPoint(x, y + QFontMetrics(f).ascent()), text);
        return;
    }
    Schreiber w(bild, {brushColor, fontColor});
    const Farbe grund(brushColor);
    const Farbe schrift(fontColor);
    for (std::int64_t r = y; r < std::int64_t{y} + s.hoehe; ++r) {
        w.lauf(r, x, std::int64_t{x} + s.breite - 1, grund);
    }
    // The runs are stored relative to the text's corner and hold just the glyphs, so they follow
    // the background.
    for (const Lauf& l : s.laeufe) {
        w.lauf(std::int64_t{y} + l.y, std::int64_t{x} + l.xa, std::int64_t{x} + l.xb, schrift);
    }
}

void Canvas::draw(int x, int y, const QImage& bild) {
    const Ziel z = ziel();
    // From here on `ziel` is the image drawn on, hiding the method, and `bild` the picture.
    QImage& ziel = z.bild;
    const bool maskiert = hartMaskiert(bild);
    // Qt gives an image a new cache key when its contents change, so an altered picture counts as
    // a different drawing. Its transparent pixels leave gaps, so it is not marked as covering its
    // area.
    z.notiere(
        {Bitmap::Bild{x, y, bild.cacheKey()},
         aufDemBild(x, y, std::int64_t{x} + bild.width(), std::int64_t{y} + bild.height(), ziel),
         !maskiert || !wortweise(ziel.format())});
    z.brauche(y, std::int64_t{y} + bild.height());
    if (!maskiert) {
        QPainter p(&ziel);
        hart(p);
        p.drawImage(QPoint(x, y), bild);
        return;
    }
    Schreiber(ziel, {}).maske(x, y, bild);
}

} // namespace ui
