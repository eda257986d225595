// The lazily paged bitmap and its record of drawings.
#include "platform/Bitmap.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <utility>

namespace ui {

Bitmap::Bitmap(int breite, int hoehe, QColor farbe)
    : bild_(breite, hoehe, QImage::Format_RGB32), rest_(farbe.rgb()) {}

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
    rest_ = farbe.rgb();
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

bool Bitmap::gleich(std::size_t i, std::size_t j) const {
    const Zeichnung& a = vorige_[i];
    const Zeichnung& b = jetzige_[j];
    return a.was == b.was && a.bereich == b.bereich && a.punkte == b.punkte &&
           std::equal(vorigePunkte_.begin() + a.punkteAb,
                      vorigePunkte_.begin() + a.punkteAb + a.punkte,
                      jetzigePunkte_.begin() + b.punkteAb);
}

std::pair<std::size_t, std::size_t> Bitmap::weiterNach(std::size_t i, std::size_t j) const {
    // A drawing added, left out or changed: the nearest place where both go on alike.
    constexpr std::size_t Voraus = 8;
    for (std::size_t d = 1; d <= 2 * Voraus; ++d) {
        for (std::size_t a = d > Voraus ? d - Voraus : 0; a <= std::min(d, Voraus); ++a) {
            const std::size_t b = d - a;
            if (i + a < vorige_.size() && j + b < jetzige_.size() && gleich(i + a, j + b)) {
                return {a, b};
            }
        }
    }
    return {1, 1};
}

QRegion Bitmap::durchgang() {
    // The drawings are matched in order, so that the matched ones keep their order relative
    // to each other: where a pixel lies only under matched drawings, the same drawing wrote it
    // last in both passes. Past a number of differences the rest counts as changed, which a
    // scroll or a new game makes it anyway.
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
        const auto [weiterAlt, weiterNeu] = weiterNach(i, j);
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

} // namespace ui
