// Drawing operations on a picture: runs of pixels written straight into its scan lines, and the
// rows of a convex polygon found exactly in whole numbers.
#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace ui {

namespace {

using i64 = long long;

i64 floorDiv(i64 a, i64 b) { // b > 0
    const i64 q = a / b;
    return q * b > a ? q - 1 : q;
}

// Rows ya..yb of a polygon, each from its leftmost to its rightmost crossing with the outline
// (xa > xb where the row holds none of it).
void polygonRows(std::span<const QPoint> points, int ya, int yb, std::vector<Canvas::Span>& rows) {
    rows.assign(static_cast<std::size_t>(yb - ya) + 1, Canvas::Span{0, INT_MAX, INT_MIN});
    const auto take = [&rows, ya](i64 y, i64 xa, i64 xb) {
        Canvas::Span& row = rows[static_cast<std::size_t>(y - ya)];
        row.xa = static_cast<int>(std::min<i64>(row.xa, xa));
        row.xb = static_cast<int>(std::max<i64>(row.xb, xb));
    };
    // A row of a convex polygon runs from its leftmost to its rightmost crossing with the
    // outline; its pixels are those from the first whole x at or after the one to the last at or
    // before the other. Each edge gives its crossing exactly, as a whole part and a remainder
    // stepped from row to row.
    for (std::size_t k = 0; k < points.size(); ++k) {
        QPoint a = points[k];
        QPoint b = points[(k + 1) % points.size()];
        if (a.y() == b.y()) {
            if (a.y() >= ya && a.y() <= yb) {
                take(a.y(), std::min(a.x(), b.x()), std::max(a.x(), b.x()));
            }
            continue;
        }
        if (a.y() > b.y()) {
            std::swap(a, b);
        }
        const i64 y0 = std::max(a.y(), ya);
        const i64 y1 = std::min(b.y(), yb);
        if (y0 > y1) {
            continue;
        }
        const i64 dy = i64{b.y()} - a.y(); // 1 .. 2^32 - 1
        const i64 dx = i64{b.x()} - a.x();
        const i64 stepWhole = floorDiv(dx, dy);
        const i64 stepRest = dx - stepWhole * dy; // 0 .. dy - 1
        // (y0 - a.y) * dx / dy without overflow: both factors of the remainder's product are
        // below 2^32.
        const auto t = static_cast<std::uint64_t>(y0 - a.y());
        const std::uint64_t tr = t * static_cast<std::uint64_t>(stepRest);
        i64 whole =
            static_cast<i64>(t) * stepWhole + static_cast<i64>(tr / static_cast<std::uint64_t>(dy));
        i64 rest = static_cast<i64>(tr % static_cast<std::uint64_t>(dy));
        for (i64 y = y0; y <= y1; ++y) {
            const i64 down = a.x() + whole;
            take(y, down + (rest != 0 ? 1 : 0), down);
            whole += stepWhole;
            rest += stepRest;
            if (rest >= dy) {
                rest -= dy;
                ++whole;
            }
        }
    }
}

} // namespace

struct Canvas::Target {
    uchar* bits;
    qsizetype perLine;
    int left, top, right, bottom; // inclusive; top > bottom when nothing may be written

    // Pixels xa..xb of row y, as far as they lie in the area.
    void span(i64 y, i64 xa, i64 xb, QRgb colour) const {
        if (y < top || y > bottom) {
            return;
        }
        xa = std::max<i64>(xa, left);
        xb = std::min<i64>(xb, right);
        if (xa <= xb) {
            auto* row = reinterpret_cast<QRgb*>(bits + y * perLine);
            std::fill(row + xa, row + xb + 1, colour);
        }
    }

    // The opaque pixels of `mask` at (x, y), in their own colour or in `colour` where given.
    void masked(i64 x, i64 y, const QImage& mask, const QRgb* colour) const {
        const i64 ya = std::max<i64>(0, top - y);
        const i64 yb = std::min<i64>(mask.height(), i64{bottom} + 1 - y);
        const i64 xa = std::max<i64>(0, left - x);
        const i64 xb = std::min<i64>(mask.width(), i64{right} + 1 - x);
        for (i64 r = ya; r < yb; ++r) {
            const auto* from =
                reinterpret_cast<const QRgb*>(mask.constScanLine(static_cast<int>(r)));
            auto* to = reinterpret_cast<QRgb*>(bits + (y + r) * perLine);
            for (i64 c = xa; c < xb; ++c) {
                if (qAlpha(from[c]) != 0) {
                    to[x + c] = colour ? *colour : from[c] | 0xFF000000u;
                }
            }
        }
    }
};

Canvas::Target Canvas::target() {
    ++drawings_;
    const QRect a = clip_.isEmpty() ? picture_->rect() : clip_ & picture_->rect();
    // bits() detaches the picture once here, never per run of pixels.
    return {picture_->bits(), picture_->bytesPerLine(), a.left(), a.top(), a.right(), a.bottom()};
}

void Canvas::fillRect(int x1, int y1, int x2, int y2) {
    const Target t = target();
    const QRgb brush = brushColor.rgb();
    for (i64 y = std::max(y1, t.top); y < std::min<i64>(y2, i64{t.bottom} + 1); ++y) {
        t.span(y, x1, i64{x2} - 1, brush);
    }
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
    const Target t = target();
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    const QRgb brush = brushColor.rgb();
    const QRgb pen = penColor.rgb();
    const i64 right = i64{x2} - 1;
    const i64 bottom = i64{y2} - 1;
    for (i64 y = std::max(y1, t.top); y <= std::min<i64>(bottom, t.bottom); ++y) {
        if (y == y1 || y == bottom) {
            t.span(y, x1, right, pen);
        } else {
            t.span(y, x1, right, brush);
            if (pen != brush) {
                t.span(y, x1, x1, pen);
                t.span(y, right, right, pen);
            }
        }
    }
}

void Canvas::polygon(std::span<const QPoint> points) {
    const Target t = target();
    if (points.empty()) {
        return;
    }
    int ymin = INT_MAX;
    int ymax = INT_MIN;
    for (const QPoint& p : points) {
        ymin = std::min(ymin, p.y());
        ymax = std::max(ymax, p.y());
    }
    // The rows that can show, and the one beyond each edge of the area: the outline of a row
    // depends on the rows next to it.
    const int ya = std::max(ymin, t.top - 1);
    const int yb = std::min(ymax, t.bottom + 1);
    if (t.top > t.bottom || ya > yb) {
        return;
    }
    polygonRows(points, ya, yb, rows_);

    const QRgb brush = brushColor.rgb();
    const QRgb pen = penColor.rgb();
    const Span none{0, 1, 0};
    for (int y = std::max(ya, t.top); y <= std::min(yb, t.bottom); ++y) {
        const Span& row = rows_[static_cast<std::size_t>(y - ya)];
        if (row.xa > row.xb) {
            continue;
        }
        t.span(y, row.xa, row.xb, brush);
        if (pen == brush) {
            continue;
        }
        // The ends of the row, and whatever of it reaches past the row above or below.
        t.span(y, row.xa, row.xa, pen);
        t.span(y, row.xb, row.xb, pen);
        const Span& above = y - 1 >= ya ? rows_[static_cast<std::size_t>(y - 1 - ya)] : none;
        const Span& below = y + 1 <= yb ? rows_[static_cast<std::size_t>(y + 1 - ya)] : none;
        for (const Span* n : {&above, &below}) {
            if (n->xa > n->xb) {
                t.span(y, row.xa, row.xb, pen);
            } else {
                t.span(y, row.xa, std::min<i64>(row.xb, i64{n->xa} - 1), pen);
                t.span(y, std::max<i64>(row.xa, i64{n->xb} + 1), row.xb, pen);
            }
        }
    }
}

const Canvas::Glyphs& Canvas::glyphs(const QString& text) {
    for (const Glyphs& g : texts_) {
        if (g.text == text && g.font == font) {
            return g;
        }
    }
    // A handful of fonts and texts serve a program; beyond that, forget the oldest.
    if (texts_.size() >= 64) {
        texts_.erase(texts_.begin());
    }
    QFont f = font;
    f.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics fm(f);
    const QSize box(fm.horizontalAdvance(text), fm.height());
    // Rendered once, with room round the box for glyphs that overhang it, then cut to the glyph
    // pixels; an aliased font's glyphs are moved by whole pixels, never reshaped.
    const QRect field = (fm.boundingRect(text).translated(0, fm.ascent()) | QRect(QPoint(), box))
                            .adjusted(-box.height(), -box.height(), box.height(), box.height());
    QImage rendered(field.size(), QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    {
        QPainter p(&rendered);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPoint(-field.x(), -field.y() + fm.ascent()), text);
    }
    QRect ink;
    for (int y = 0; y < rendered.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rendered.constScanLine(y));
        for (int x = 0; x < rendered.width(); ++x) {
            if (qAlpha(row[x]) != 0) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    texts_.push_back({font, text, box, ink.topLeft() + field.topLeft(),
                      ink.isEmpty() ? QImage() : rendered.copy(ink)});
    return texts_.back();
}

void Canvas::textOut(int x, int y, const QString& text) {
    const Target t = target();
    const Glyphs& g = glyphs(text);
    const QRgb brush = brushColor.rgb();
    for (i64 r = std::max<i64>(y, t.top);
         r < std::min<i64>(i64{y} + g.box.height(), i64{t.bottom} + 1); ++r) {
        t.span(r, x, i64{x} + g.box.width() - 1, brush);
    }
    const QRgb colour = fontColor.rgb();
    t.masked(i64{x} + g.offset.x(), i64{y} + g.offset.y(), g.mask, &colour);
}

void Canvas::draw(int x, int y, const QImage& image) {
    target().masked(x, y, image, nullptr);
}

} // namespace ui
