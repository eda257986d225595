// The lazily paged bitmap and the comparison of each pass with the one before.
#include "platform/Bitmap.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace ui {

namespace {

// The side of the tiles compared: a cell of the game's board, though nothing depends on that.
constexpr int Kachel = 22;

} // namespace

Bitmap::Bitmap(int breite, int hoehe, QColor farbe)
    : bild_(breite, hoehe, QImage::Format_RGB32), rest_(farbe.rgba()), kopieRest_(rest_),
      band_(static_cast<std::size_t>(breite / Kachel + 1)) {}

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

// The places that changed. Past a few, or when they fill most of it, their bounding rectangle
// is cheaper to show than a region of many pieces.
class Bitmap::Sammlung {
  public:
    void nimm(const QRect& r) {
        if (r.isEmpty()) {
            return;
        }
        umriss_ |= r;
        flaeche_ += std::int64_t{r.width()} * r.height();
        if (anzahl_ < stuecke_.size()) {
            stuecke_[anzahl_] = r;
        }
        ++anzahl_;
    }
    QRegion region() const {
        if (anzahl_ > stuecke_.size() ||
            std::int64_t{umriss_.width()} * umriss_.height() <= 2 * flaeche_) {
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
    std::int64_t flaeche_ = 0;
    QRect umriss_;
};

void Bitmap::vergleiche(const QRect& bereich, Sammlung& s) {
    if (bereich.isEmpty()) {
        return;
    }
    const int ersteSpalte = bereich.left() / Kachel;
    for (int y = bereich.top(); y <= bereich.bottom(); ++y) {
        const auto* jetzt = reinterpret_cast<const QRgb*>(bild_.constScanLine(y));
        auto* vorher = reinterpret_cast<QRgb*>(kopie_.scanLine(y - kopieBereich_.top()));
        const int versatz = kopieBereich_.left(); // of the copy's rows
        // Most rows are as before: one comparison each; only a changed row is looked at tile
        // by tile.
        if (std::memcmp(jetzt + bereich.left(), vorher + (bereich.left() - versatz),
                        static_cast<std::size_t>(bereich.width()) * sizeof(QRgb)) != 0) {
            for (int xa = bereich.left(); xa <= bereich.right(); xa = (xa / Kachel + 1) * Kachel) {
                const int n = std::min(bereich.right() + 1, (xa / Kachel + 1) * Kachel) - xa;
                const QRgb* a = jetzt + xa;
                QRgb* b = vorher + (xa - versatz);
                const auto bytes = static_cast<std::size_t>(n) * sizeof(QRgb);
                if (std::memcmp(a, b, bytes) == 0) {
                    continue;
                }
                int links = 0;
                while (a[links] == b[links]) {
                    ++links;
                }
                int rechts = n - 1;
                while (a[rechts] == b[rechts]) {
                    --rechts;
                }
                band_[static_cast<std::size_t>(xa / Kachel - ersteSpalte)] |=
                    QRect(xa + links, y, rechts - links + 1, 1);
                std::memcpy(b, a, bytes);
            }
        }
        if (y == bereich.bottom() || (y + 1) % Kachel == 0) {
            for (QRect& k : band_) {
                s.nimm(k);
                k = QRect();
            }
        }
    }
}

void Bitmap::beschrieben(const QRect& bereich) {
    const QRect r = bereich & QRect(0, 0, bild_.width(), fertig_);
    if (r.isEmpty()) {
        return;
    }
    umriss_ |= r;
    if (!kopieBereich_.contains(r)) {
        erweitereKopie(kopieBereich_ | r);
    }
}

void Bitmap::erweitereKopie(const QRect& bereich) {
    QImage neu(bereich.size(), QImage::Format_RGB32);
    const auto zeile = [](QImage& bild, int y, int x) {
        return bild.scanLine(y) + static_cast<std::ptrdiff_t>(x) * 4;
    };
    for (int y = bereich.top(); y <= bereich.bottom(); ++y) {
        std::memcpy(zeile(neu, y - bereich.top(), 0), zeile(bild_, y, bereich.left()),
                    static_cast<std::size_t>(bereich.width()) * 4);
    }
    for (int y = kopieBereich_.top(); y <= kopieBereich_.bottom(); ++y) {
        std::memcpy(zeile(neu, y - bereich.top(), kopieBereich_.left() - bereich.left()),
                    zeile(kopie_, y - kopieBereich_.top(), 0),
                    static_cast<std::size_t>(kopieBereich_.width()) * 4);
    }
    kopie_ = std::move(neu);
    kopieBereich_ = bereich;
}

QRegion Bitmap::durchgang() {
    Sammlung s;
    // Rows that got their pixels since the pass before stood for a colour then; rows that
    // still have none stand for one now.
    s.nimm(QRect(0, kopieFertig_, bild_.width(), fertig_ - kopieFertig_));
    if (rest_ != kopieRest_) {
        s.nimm(QRect(0, fertig_, bild_.width(), bild_.height() - fertig_));
    }
    // Where the pass drew, pixel against pixel.
    vergleiche(umriss_, s);
    kopieFertig_ = fertig_;
    kopieRest_ = rest_;
    umriss_ = QRect();
    return s.region();
}

} // namespace ui
