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

// Writes runs of pixels, clipped at the bitmap's edges: straight into the scan lines when every
// colour of the operation is opaque and a pixel is a word, else through one painter.
class Schreiber {
  public:
    Schreiber(QImage& bild, std::initializer_list<QColor> farben)
        : breite_(bild.width()), hoehe_(bild.height()) {
        direkt_ = wortweise(bild.format()) &&
                  std::all_of(farben.begin(), farben.end(),
                              [](const QColor& c) { return c.alpha() == 255; });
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
    int ymin = INT_MAX;
    int ymax = INT_MIN;
    for (const QPoint& p : punkte) {
        ymin = std::min(ymin, p.y());
        ymax = std::max(ymax, p.y());
    }
    // The rows that can show, and the one beyond each edge of the bitmap: the outline of a row
    // depends on the rows next to it.
    const int ya = std::max(ymin, -1);
    const int yb = std::min(ymax, bild.height());
    if (ya > yb) {
        return;
    }
    zeilen_.assign(static_cast<std::size_t>(yb - ya + 1), Lauf{0, INT_MAX, INT_MIN});
    const auto nimm = [this, ya](std::int64_t y, std::int64_t xa, std::int64_t xb) {
        Lauf& z = zeilen_[static_cast<std::size_t>(y - ya)];
        z.xa = static_cast<int>(std::min<std::int64_t>(z.xa, xa));
        z.xb = static_cast<int>(std::max<std::int64_t>(z.xb, xb));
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
        const Lauf& z = zeilen_[static_cast<std::size_t>(y - ya)];
        if (z.xa > z.xb) {
            continue;
        }
        s.lauf(y, z.xa, z.xb, pinsel);
        if (!umrandet) {
            continue;
        }
        // The ends of the row, and whatever of it reaches past the row above or below.
        s.lauf(y, z.xa, z.xa, stift);
        s.lauf(y, z.xb, z.xb, stift);
        const Lauf& oben = y - 1 >= ya ? zeilen_[static_cast<std::size_t>(y - 1 - ya)] : leer;
        const Lauf& darunter = y + 1 <= yb ? zeilen_[static_cast<std::size_t>(y + 1 - ya)] : leer;
        for (const Lauf* n : {&oben, &darunter}) {
            if (n->xa > n->xb) {
                s.lauf(y, z.xa, z.xb, stift);
            } else {
                s.lauf(y, z.xa, std::min<std::int64_t>(z.xb, std::int64_t{n->xa} - 1), stift);
                s.lauf(y, std::max<std::int64_t>(z.xa, std::int64_t{n->xb} + 1), z.xb, stift);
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

    Schriftzug s{font, text, 0, 0, true, 0, 0, {}};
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
    schriftzuege_.push_back(std::move(s));
    return schriftzuege_.back();
}

void Canvas::textOut(int x, int y, const QString& text) {
    const Ziel z = ziel();
    QImage& bild = z.bild;
    const Schriftzug& s = schriftzug(text);
    z.brauche(std::int64_t{y} + s.oben, std::int64_t{y} + s.unten);
    if (!s.scharf || !wortweise(bild.format()) || brushColor.alpha() != 255 ||
        fontColor.alpha() != 255) {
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
    z.brauche(y, std::int64_t{y} + bild.height());
    if (!hartMaskiert(bild)) {
        QPainter p(&ziel);
        hart(p);
        p.drawImage(QPoint(x, y), bild);
        return;
    }
    Schreiber(ziel, {}).maske(x, y, bild);
}

} // namespace ui
