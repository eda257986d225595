// Drawing operations on a retained bitmap.
#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace ui {

namespace {

// Hard edges only: antialiasing would blend shapes into their neighbours.
void hart(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// Formats with one 32-bit word per pixel, in which an opaque colour is stored as its ARGB value.
bool wortweise(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// A colour as the painter takes it and as a pixel word holds it.
struct Farbe {
    explicit Farbe(const QColor& c) : farbe(c), wort(c.rgba()) {}
    QColor farbe;
    quint32 wort;
};

// Whether an operation with these colours writes straight into the scan lines: then every
// pixel it writes gets a value that follows from its parameters alone.
bool direkt(const QImage& bild, std::initializer_list<QColor> farben) {
    return wortweise(bild.format()) &&
           std::all_of(farben.begin(), farben.end(),
                       [](const QColor& c) { return c.alpha() == 255; });
}

// The kinds of drawing a Bitmap's pass notes.
enum Art { Flaeche = 1, Rechteck, Vieleck, Text, Bild };

// Pixels xa <= px < xb, ya <= py < yb as far as they lie on the bitmap.
QRect aufDemBild(std::int64_t xa, std::int64_t ya, std::int64_t xb, std::int64_t yb,
                 const QImage& bild) {
    xa = std::max<std::int64_t>(xa, 0);
    ya = std::max<std::int64_t>(ya, 0);
    xb = std::min<std::int64_t>(xb, bild.width());
    yb = std::min<std::int64_t>(yb, bild.height());
    if (xa >= xb || ya >= yb) {
        return {};
    }
    return {static_cast<int>(xa), static_cast<int>(ya), static_cast<int>(xb - xa),
            static_cast<int>(yb - ya)};
}

// Writes runs of pixels, clipped at the bitmap's edges: straight into the scan lines when every
// colour of the operation is opaque and a pixel is a word, else through one painter.
class Schreiber {
  public:
    Schreiber(QImage& bild, std::initializer_list<QColor> farben)
        : breite_(bild.width()), hoehe_(bild.height()) {
        direkt_ = direkt(bild, farben);
        if (direkt_) {
            bits_ = bild.bits(); // detaches once here, never per run
            proZeile_ = bild.bytesPerLine();
        } else {
            maler_.emplace(&bild);
            hart(*maler_);
        }
    }

    int breite() const { return breite_; }
    int hoehe() const { return hoehe_; }

    // Pixels xa..xb of row y; empty when xa > xb.
    void lauf(std::int64_t y, std::int64_t xa, std::int64_t xb, const Farbe& farbe) {
        if (y < 0 || y >= hoehe_) {
            return;
        }
        xa = std::max<std::int64_t>(xa, 0);
        xb = std::min<std::int64_t>(xb, breite_ - 1);
        if (xa > xb) {
            return;
        }
        if (direkt_) {
            auto* zeile = reinterpret_cast<quint32*>(bits_ + y * proZeile_);
            std::fill(zeile + xa, zeile + xb + 1, farbe.wort);
        } else {
            maler_->fillRect(
                QRect(static_cast<int>(xa), static_cast<int>(y), static_cast<int>(xb - xa + 1), 1),
                farbe.farbe);
        }
    }

    // Copies the opaque pixels of `quelle`, whose every pixel is opaque or transparent, with its
    // top-left corner at (x, y).
    void maske(int x, int y, const QImage& quelle) {
        if (!direkt_) {
            maler_->drawImage(QPoint(x, y), quelle);
            return;
        }
        // Rows and columns of the picture that land on the bitmap.
        const std::int64_t ya = std::max<std::int64_t>(0, -std::int64_t{y});
        const std::int64_t yb = std::min<std::int64_t>(quelle.height(), std::int64_t{hoehe_} - y);
        const std::int64_t xa = std::max<std::int64_t>(0, -std::int64_t{x});
        const std::int64_t xb = std::min<std::int64_t>(quelle.width(), std::int64_t{breite_} - x);
        const bool indiziert = quelle.format() == QImage::Format_Indexed8;
        const QList<QRgb> tabelle = quelle.colorTable();
        const bool undurchsichtig = !quelle.hasAlphaChannel();
        for (std::int64_t r = ya; r < yb; ++r) {
            const uchar* q = quelle.constScanLine(static_cast<int>(r));
            auto* z = reinterpret_cast<quint32*>(bits_ + (y + r) * proZeile_);
            for (std::int64_t c = xa; c < xb; ++c) {
                QRgb p = 0;
                if (indiziert) {
                    const qsizetype k = q[c];
                    p = k < tabelle.size() ? tabelle[k]
                                           : 0; // an index without a colour draws nothing
                } else {
                    p = reinterpret_cast<const quint32*>(q)[c];
                }
                if (undurchsichtig || qAlpha(p) != 0) {
                    z[x + c] = p | 0xFF000000u;
                }
            }
        }
    }

  private:
    int breite_;
    int hoehe_;
    bool direkt_ = false;
    uchar* bits_ = nullptr;
    qsizetype proZeile_ = 0;
    std::optional<QPainter> maler_;
};

// Every pixel either opaque or transparent, in a format whose pixels are words or index a
// colour table.
bool hartMaskiert(const QImage& bild) {
    const auto hart = [](QRgb p) { return qAlpha(p) == 0 || qAlpha(p) == 255; };
    if (bild.format() == QImage::Format_Indexed8) {
        const QList<QRgb> tabelle = bild.colorTable();
        return std::all_of(tabelle.begin(), tabelle.end(), hart);
    }
    if (!wortweise(bild.format())) {
        return false;
    }
    if (!bild.hasAlphaChannel()) {
        return true;
    }
    for (int y = 0; y < bild.height(); ++y) {
        const auto* z = reinterpret_cast<const quint32*>(bild.constScanLine(y));
        if (!std::all_of(z, z + bild.width(), hart)) {
            return false;
        }
    }
    return true;
}

std::int64_t abgerundetGeteilt(std::int64_t a, std::int64_t b) { // b > 0
    const std::int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

} // namespace

Bitmap::Bitmap(int breite, int hoehe, QColor farbe)
    : bild_(breite, hoehe, QImage::Format_RGB32), rest_(farbe.rgba()) {}

void Bitmap::zeilen(int bis) {
    bis = std::min(bis, bild_.height());
    if (fertig_ >= bis) {
        return;
    }
    uchar* bits = bild_.bits();
    for (; fertig_ < bis; ++fertig_) {
        auto* zeile = reinterpret_cast<quint32*>(bits + fertig_ * bild_.bytesPerLine());
        std::fill(zeile, zeile + bild_.width(), rest_);
    }
}

void Bitmap::fuelleAb(int ab, QColor farbe) {
    zeilen(ab);
    rest_ = farbe.rgba();
}

const QImage& Bitmap::ganz() {
    zeilen(bild_.height());
    return bild_;
}

void Bitmap::zeige(QPainter& p, const QRect& bereich) const {
    const QRect teil = bereich & bild_.rect();
    const QRect mitPixeln = teil & QRect(0, 0, bild_.width(), fertig_);
    if (!mitPixeln.isEmpty()) {
        p.drawImage(mitPixeln.topLeft(), bild_, mitPixeln);
    }
    const QRect ohne = teil & QRect(0, fertig_, bild_.width(), bild_.height() - fertig_);
    if (!ohne.isEmpty()) {
        p.fillRect(ohne, rest());
    }
}

void Bitmap::notiere(Zeichnung z, std::span<const QPoint> punkte) {
    if (z.deckt && z.bereich.contains(jetzigeUmriss_)) {
        // Nothing drawn before in this pass shows any more: as if the pass began here. So a
        // pass that repaints everything twice compares like one that does it once.
        jetzige_.clear();
        jetzigePunkte_.clear();
        jetzigeUmriss_ = QRect();
    } else if (z.deckt && 2 * std::int64_t{z.bereich.width()} * z.bereich.height() >=
                              std::int64_t{jetzigeUmriss_.width()} * jetzigeUmriss_.height()) {
        // Much of what was drawn lies under it: what lies wholly under it shows no more. Only for
        // large drawings, so that the work stays in proportion to what is drawn.
        verdecke(z.bereich);
    }
    if (jetzige_.size() >= Hoechstzahl) {
        // A pass that never ends (no event loop runs) must not keep every drawing: from here
        // on all it touches counts as changed.
        uebergelaufen_ = true;
        jetzige_.clear();
        jetzigePunkte_.clear();
    }
    jetzigeUmriss_ |= z.bereich;
    z.punkteAb = static_cast<std::uint32_t>(jetzigePunkte_.size());
    z.punkte = static_cast<std::uint32_t>(punkte.size());
    jetzigePunkte_.insert(jetzigePunkte_.end(), punkte.begin(), punkte.end());
    jetzige_.push_back(z);
}

void Bitmap::verdecke(const QRect& bereich) {
    std::size_t behalten = 0;
    std::uint32_t punkte = 0; // as many as the corners' places can count
    for (Zeichnung z : jetzige_) {
        if (bereich.contains(z.bereich)) {
            continue;
        }
        // Moving forward only: what is read next lies at or after what was written.
        std::copy(jetzigePunkte_.begin() + z.punkteAb,
                  jetzigePunkte_.begin() + z.punkteAb + z.punkte, jetzigePunkte_.begin() + punkte);
        z.punkteAb = punkte;
        punkte += z.punkte;
        jetzige_[behalten++] = z;
    }
    jetzige_.resize(behalten);
    jetzigePunkte_.resize(punkte);
}

namespace {

// Collects the places of the drawings that differ; past a few, their bounding rectangle is
// cheaper to show than a region of many pieces.
class Sammlung {
  public:
    void nimm(const QRect& r) {
        umriss_ |= r;
        if (viele_) {
            return;
        }
        for (const QRect& da : stuecke_) {
            if (da.contains(r)) {
                return; // a cell's text lies within its shape, and the same place comes twice
            }
        }
        if (anzahl_ == stuecke_.size()) {
            viele_ = true;
            return;
        }
        stuecke_[anzahl_++] = r;
    }
    QRegion region() const {
        if (viele_) {
            return umriss_;
        }
        QRegion r;
        for (std::size_t k = 0; k < anzahl_; ++k) {
            r += stuecke_[k];
        }
        return r;
    }

  private:
    std::array<QRect, 16> stuecke_;
    std::size_t anzahl_ = 0;
    bool viele_ = false;
    QRect umriss_;
};

} // namespace

QRegion Bitmap::durchgang() {
    const auto gleich = [this](std::size_t i, std::size_t j) {
        const Zeichnung& a = vorige_[i];
        const Zeichnung& b = jetzige_[j];
        return !a.mischt && !b.mischt && a.art == b.art && a.bereich == b.bereich &&
               a.werte == b.werte && a.punkte == b.punkte &&
               std::equal(vorigePunkte_.begin() + a.punkteAb,
                          vorigePunkte_.begin() + a.punkteAb + a.punkte,
                          jetzigePunkte_.begin() + b.punkteAb);
    };
    // The drawings are matched in order, so that the matched ones keep their order relative
    // to each other: where a pixel lies only under matched drawings, the same drawing wrote it
    // last in both passes. At a difference the nearest place where both go on alike is
    // looked for a few drawings ahead (a drawing added, left out or changed); past a number of
    // differences the rest counts as changed, which a scroll or a new game makes it anyway.
    constexpr std::size_t Voraus = 8;
    constexpr int Hoechstens = 64;
    Sammlung s;
    if (uebergelaufen_) {
        s.nimm(jetzigeUmriss_ | vorigeUmriss_);
        vorige_.clear(); // compared with nothing, the next pass counts as changed where it draws
        jetzige_.clear();
    }
    std::size_t i = 0;
    std::size_t j = 0;
    int unterschiede = 0;
    while (i < vorige_.size() && j < jetzige_.size() && unterschiede <= Hoechstens) {
        if (gleich(i, j)) {
            ++i;
            ++j;
            continue;
        }
        ++unterschiede;
        std::size_t weiterAlt = 1;
        std::size_t weiterNeu = 1;
        for (std::size_t d = 1; d <= 2 * Voraus; ++d) {
            bool gefunden = false;
            for (std::size_t a = d > Voraus ? d - Voraus : 0; a <= std::min(d, Voraus); ++a) {
                const std::size_t b = d - a;
                if (i + a < vorige_.size() && j + b < jetzige_.size() && gleich(i + a, j + b)) {
                    weiterAlt = a;
                    weiterNeu = b;
                    gefunden = true;
                    break;
                }
            }
            if (gefunden) {
                break;
            }
        }
        for (std::size_t k = 0; k < weiterAlt; ++k) {
            s.nimm(vorige_[i++].bereich);
        }
        for (std::size_t k = 0; k < weiterNeu; ++k) {
            s.nimm(jetzige_[j++].bereich);
        }
    }
    for (; i < vorige_.size(); ++i) {
        s.nimm(vorige_[i].bereich);
    }
    for (; j < jetzige_.size(); ++j) {
        s.nimm(jetzige_[j].bereich);
    }
    std::swap(vorige_, jetzige_);
    std::swap(vorigePunkte_, jetzigePunkte_);
    jetzige_.clear();
    jetzigePunkte_.clear();
    vorigeUmriss_ = jetzigeUmriss_;
    jetzigeUmriss_ = QRect();
    uebergelaufen_ = false;
    return s.region();
}

void Canvas::Ziel::notiere(Bitmap::Zeichnung z, std::span<const QPoint> punkte) const {
    if (flaeche == nullptr) {
        return;
    }
    if (!z.bereich.isEmpty()) {
        flaeche->notiere(z, punkte);
    }
}

void Canvas::Ziel::brauche(std::int64_t ya, std::int64_t yb) const {
    if (flaeche != nullptr && ya < yb && ya < bild.height() && yb > 0) {
        flaeche->zeilen(static_cast<int>(std::min<std::int64_t>(yb, bild.height())));
    }
}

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
    z.notiere({Flaeche,
               aufDemBild(x1, y1, x2, y2, bild),
               {x1, y1, x2, y2, brushColor.rgba()},
               0,
               0,
               !direkt(bild, {brushColor}),
               direkt(bild, {brushColor})});
    int bis = std::min(y2, bild.height());
    if (z.flaeche != nullptr && x1 <= 0 && x2 >= bild.width() && y1 < bild.height() &&
        y2 >= bild.height() && brushColor.alpha() == 255) {
        // Whole rows down to the bottom: those without pixels need only the colour.
        z.flaeche->fuelleAb(std::max(y1, 0), brushColor);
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
    z.notiere({Rechteck,
               aufDemBild(x1, y1, x2, y2, bild),
               {x1, y1, x2, y2, brushColor.rgba(), penColor.rgba()},
               0,
               0,
               !direkt(bild, {brushColor, penColor}),
               direkt(bild, {brushColor, penColor})});
    z.brauche(y1, y2);
    Schreiber s(bild, {brushColor, penColor});
    const Farbe pinsel(brushColor);
    const Farbe stift(penColor);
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
    z.notiere({Vieleck,
               aufDemBild(xmin, ymin, std::int64_t{xmax} + 1, std::int64_t{ymax} + 1, bild),
               {brushColor.rgba(), penColor.rgba()},
               0,
               0,
               !direkt(bild, {brushColor, penColor})},
              punkte);
    // The rows that can show, and the one beyond each edge of the bitmap: the outline of a row
    // depends on the rows next to it.
    const int ya = std::max(ymin, -1);
    const int yb = std::min(ymax, bild.height());
    if (ya > yb) {
        return;
    }
    zeilen_.assign(static_cast<std::size_t>(yb - ya) + 1, Lauf{0, INT_MAX, INT_MIN});
    const auto nimm = [this, ya](std::int64_t y, std::int64_t xa, std::int64_t xb) {
        Lauf& zeile = zeilen_[static_cast<std::size_t>(y - ya)];
        zeile.xa = static_cast<int>(std::min<std::int64_t>(zeile.xa, xa));
        zeile.xb = static_cast<int>(std::max<std::int64_t>(zeile.xb, xb));
    };

    // A row of a convex polygon runs from its leftmost to its rightmost crossing with the
    // outline; the pixels in it are those from the first whole x at or after the one to the
    // last at or before the other. Each edge gives its crossing exactly, as a whole part and a
    // remainder stepped from row to row.
    for (std::size_t k = 0; k < punkte.size(); ++k) {
        QPoint a = punkte[k];
        QPoint b = punkte[(k + 1) % punkte.size()];
        if (a.y() == b.y()) {
            if (a.y() >= ya && a.y() <= yb) {
                nimm(a.y(), std::min(a.x(), b.x()), std::max(a.x(), b.x()));
            }
            continue;
        }
        if (a.y() > b.y()) {
            std::swap(a, b);
        }
        const std::int64_t y0 = std::max(a.y(), ya);
        const std::int64_t y1 = std::min(b.y(), yb);
        if (y0 > y1) {
            continue;
        }
        const std::int64_t dy = std::int64_t{b.y()} - a.y(); // 1 .. 2^32 - 1
        const std::int64_t dx = std::int64_t{b.x()} - a.x();
        const std::int64_t schrittGanz = abgerundetGeteilt(dx, dy);
        const std::int64_t schrittRest = dx - schrittGanz * dy; // 0 .. dy - 1
        // (y0 - a.y) * dx / dy without overflow: both factors of the remainder's product are
        // below 2^32.
        const std::uint64_t t = static_cast<std::uint64_t>(y0 - a.y());
        const std::uint64_t tr = t * static_cast<std::uint64_t>(schrittRest);
        std::int64_t ganz = static_cast<std::int64_t>(t) * schrittGanz +
                            static_cast<std::int64_t>(tr / static_cast<std::uint64_t>(dy));
        std::int64_t rest = static_cast<std::int64_t>(tr % static_cast<std::uint64_t>(dy));
        for (std::int64_t y = y0; y <= y1; ++y) {
            const std::int64_t abgerundet = a.x() + ganz;
            nimm(y, abgerundet + (rest != 0 ? 1 : 0), abgerundet);
            ganz += schrittGanz;
            rest += schrittRest;
            if (rest >= dy) {
                rest -= dy;
                ++ganz;
            }
        }
    }

    z.brauche(ya, std::int64_t{yb} + 1);
    Schreiber s(bild, {brushColor, penColor});
    const Farbe pinsel(brushColor);
    const Farbe stift(penColor);
    const bool umrandet = brushColor.rgba64() != penColor.rgba64();
    const Lauf leer{0, 1, 0};
    for (int y = std::max(ya, 0); y <= std::min(yb, s.hoehe() - 1); ++y) {
        const Lauf& zeile = zeilen_[static_cast<std::size_t>(y - ya)];
        if (zeile.xa > zeile.xb) {
            continue;
        }
        s.lauf(y, zeile.xa, zeile.xb, pinsel);
        if (!umrandet) {
            continue;
        }
        // The ends of the row, and whatever of it reaches past the row above or below.
        s.lauf(y, zeile.xa, zeile.xa, stift);
        s.lauf(y, zeile.xb, zeile.xb, stift);
        const Lauf& oben = y - 1 >= ya ? zeilen_[static_cast<std::size_t>(y - 1 - ya)] : leer;
        const Lauf& darunter = y + 1 <= yb ? zeilen_[static_cast<std::size_t>(y + 1 - ya)] : leer;
        for (const Lauf* n : {&oben, &darunter}) {
            if (n->xa > n->xb) {
                s.lauf(y, zeile.xa, zeile.xb, stift);
            } else {
                s.lauf(y, zeile.xa, std::min<std::int64_t>(zeile.xb, std::int64_t{n->xa} - 1),
                       stift);
                s.lauf(y, std::max<std::int64_t>(zeile.xa, std::int64_t{n->xb} + 1), zeile.xb,
                       stift);
            }
        }
    }
}

const Canvas::Schriftzug& Canvas::schriftzug(const QString& text) {
    for (const Schriftzug& s : schriftzuege_) {
        if (s.text == text && s.font == font) {
            return s;
        }
    }
    // A handful of fonts and texts serve a program; beyond that, forget the oldest.
    constexpr std::size_t Hoechstens = 64;
    if (schriftzuege_.size() >= Hoechstens) {
        schriftzuege_.erase(schriftzuege_.begin());
    }

    Schriftzug s{++schriftzugNummer_, font, text, 0, 0, true, 0, 0, {}, {}};
    QFont f = font;
    f.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics fm(f);
    s.breite = fm.horizontalAdvance(text);
    s.hoehe = fm.height();
    // Rendered once on a transparent field with room around the box for overhanging glyphs;
    // the glyphs of an aliased font are translated by whole pixels, never reshaped.
    const QRect box(0, 0, s.breite, s.hoehe);
    const QRect feld = (fm.boundingRect(text).translated(0, fm.ascent()) | box)
                           .adjusted(-s.hoehe, -s.hoehe, s.hoehe, s.hoehe);
    s.oben = feld.top();
    s.unten = feld.bottom() + 1;
    QImage glyphen(feld.size(), QImage::Format_ARGB32_Premultiplied);
    glyphen.fill(Qt::transparent);
    {
        QPainter p(&glyphen);
        hart(p);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPoint(-feld.x(), -feld.y() + fm.ascent()), text);
    }
    for (int y = 0; y < glyphen.height(); ++y) {
        const auto* z = reinterpret_cast<const quint32*>(glyphen.constScanLine(y));
        int anfang = -1;
        for (int x = 0; x <= glyphen.width(); ++x) {
            const int a = x < glyphen.width() ? qAlpha(z[x]) : 0;
            s.scharf = s.scharf && (a == 0 || a == 255);
            if (a != 0 && anfang < 0) {
                anfang = x;
            } else if (a == 0 && anfang >= 0) {
                s.laeufe.push_back({y + feld.y(), anfang + feld.x(), x - 1 + feld.x()});
                anfang = -1;
            }
        }
    }
    s.umriss = QRect(0, 0, s.breite, s.hoehe);
    for (const Lauf& l : s.laeufe) {
        s.umriss |= QRect(l.xa, l.y, l.xb - l.xa + 1, 1);
    }
    schriftzuege_.push_back(std::move(s));
    return schriftzuege_.back();
}

void Canvas::textOut(int x, int y, const QString& text) {
    const Ziel z = ziel();
    QImage& bild = z.bild;
    const Schriftzug& s = schriftzug(text);
    const bool gemalt = !s.scharf || !direkt(bild, {brushColor, fontColor});
    z.notiere({Text,
               aufDemBild(std::int64_t{x} + s.umriss.left(), std::int64_t{y} + s.umriss.top(),
                          std::int64_t{x} + s.umriss.right() + 1,
                          std::int64_t{y} + s.umriss.bottom() + 1, bild),
               {x, y, static_cast<std::int64_t>(s.nummer), brushColor.rgba(), fontColor.rgba()},
               0,
               0,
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
        p.drawText(QPoint(x, y + QFontMetrics(f).ascent()), text);
        return;
    }
    Schreiber w(bild, {brushColor, fontColor});
    const Farbe grund(brushColor);
    const Farbe schrift(fontColor);
    for (std::int64_t r = y; r < std::int64_t{y} + s.hoehe; ++r) {
        w.lauf(r, x, std::int64_t{x} + s.breite - 1, grund);
    }
    for (const Lauf& l : s.laeufe) {
        w.lauf(std::int64_t{y} + l.y, std::int64_t{x} + l.xa, std::int64_t{x} + l.xb, schrift);
    }
}

void Canvas::draw(int x, int y, const QImage& bild) {
    const Ziel z = ziel();
    QImage& ziel = z.bild;
    const bool maskiert = hartMaskiert(bild);
    z.notiere(
        {Bild,
         aufDemBild(x, y, std::int64_t{x} + bild.width(), std::int64_t{y} + bild.height(), ziel),
         {x, y, bild.cacheKey()},
         0,
         0,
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
