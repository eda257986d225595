// The scan-line rasteriser: runs of pixels written straight into a bitmap's rows, and the rows
// of a convex polygon found exactly in whole numbers.
#include "platform/Scanlines.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace ui::detail {

namespace {

std::int64_t abgerundetGeteilt(std::int64_t a, std::int64_t b) { // b > 0
    const std::int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

} // namespace

void hart(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

bool wortweise(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

bool direkt(const QImage& bild, std::initializer_list<QColor> farben) {
    return wortweise(bild.format()) &&
           std::all_of(farben.begin(), farben.end(),
                       [](const QColor& c) { return c.alpha() == 255; });
}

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

Schreiber::Schreiber(QImage& bild, std::initializer_list<QColor> farben)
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

void Schreiber::lauf(std::int64_t y, std::int64_t xa, std::int64_t xb, const Farbe& farbe) {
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

void Schreiber::maske(int x, int y, const QImage& quelle) {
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
                p = k < tabelle.size() ? tabelle[k] : 0; // an index without a colour draws nothing
            } else {
                p = reinterpret_cast<const quint32*>(q)[c];
            }
            if (undurchsichtig || qAlpha(p) != 0) {
                z[x + c] = p | 0xFF000000u;
            }
        }
    }
}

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

void vieleckZeilen(std::span<const QPoint> punkte, int ya, int yb, std::vector<Lauf>& zeilen) {
    zeilen.assign(static_cast<std::size_t>(yb - ya) + 1, Lauf{0, INT_MAX, INT_MIN});
    const auto nimm = [&zeilen, ya](std::int64_t y, std::int64_t xa, std::int64_t xb) {
        Lauf& zeile = zeilen[static_cast<std::size_t>(y - ya)];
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
}

void fuelleVieleck(Schreiber& s, const std::vector<Lauf>& zeilen, int ya, int yb,
                   const Farbe& pinsel, const Farbe& stift, bool umrandet) {
    const Lauf leer{0, 1, 0};
    for (int y = std::max(ya, 0); y <= std::min(yb, s.hoehe() - 1); ++y) {
        const Lauf& zeile = zeilen[static_cast<std::size_t>(y - ya)];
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
        const Lauf& oben = y - 1 >= ya ? zeilen[static_cast<std::size_t>(y - 1 - ya)] : leer;
        const Lauf& darunter = y + 1 <= yb ? zeilen[static_cast<std::size_t>(y + 1 - ya)] : leer;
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

} // namespace ui::detail
