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

Schreiber::Schreiber(QImage& bild)
    : breite_(bild.width()), hoehe_(bild.height()),
      bits_(bild.bits()), // detaches once here, never per run
      proZeile_(bild.bytesPerLine()) {}

void Schreiber::lauf(std::int64_t y, std::int64_t xa, std::int64_t xb, QRgb farbe) {
    if (y < 0 || y >= hoehe_) {
        return;
    }
    xa = std::max<std::int64_t>(xa, 0);
    xb = std::min<std::int64_t>(xb, breite_ - 1);
    if (xa > xb) {
        return;
    }
    auto* zeile = reinterpret_cast<quint32*>(bits_ + y * proZeile_);
    std::fill(zeile + xa, zeile + xb + 1, farbe);
}

void Schreiber::maske(int x, int y, const QImage& quelle) {
    // Rows and columns of the picture that land on the bitmap.
    const std::int64_t ya = std::max<std::int64_t>(0, -std::int64_t{y});
    const std::int64_t yb = std::min<std::int64_t>(quelle.height(), std::int64_t{hoehe_} - y);
    const std::int64_t xa = std::max<std::int64_t>(0, -std::int64_t{x});
    const std::int64_t xb = std::min<std::int64_t>(quelle.width(), std::int64_t{breite_} - x);
    for (std::int64_t r = ya; r < yb; ++r) {
        const auto* q = reinterpret_cast<const quint32*>(quelle.constScanLine(static_cast<int>(r)));
        auto* z = reinterpret_cast<quint32*>(bits_ + (y + r) * proZeile_);
        for (std::int64_t c = xa; c < xb; ++c) {
            if (qAlpha(q[c]) != 0) {
                z[x + c] = q[c] | 0xFF000000u;
            }
        }
    }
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

void fuelleVieleck(Schreiber& s, const std::vector<Lauf>& zeilen, int ya, int yb, QRgb pinsel,
                   QRgb stift, bool umrandet) {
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
