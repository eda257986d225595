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

QRect Canvas::area() const {
    return clip_.isEmpty() ? picture_->rect() : clip_ & picture_->rect();
}

void Canvas::span(i64 y, i64 xa, i64 xb, QRgb colour) {
    const QRect a = area();
    if (y < a.top() || y > a.bottom()) {
        return;
    }
    xa = std::max<i64>(xa, a.left());
    xb = std::min<i64>(xb, a.right());
    if (xa > xb) {
        return;
    }
    auto* row = reinterpret_cast<QRgb*>(picture_->scanLine(static_cast<int>(y)));
    std::fill(row + xa, row + xb + 1, colour);
}

void Canvas::masked(i64 x, i64 y, const QImage& mask, const QRgb* colour) {
    const QRect a = area();
    const i64 ya = std::max<i64>(0, a.top() - y);
    const i64 yb = std::min<i64>(mask.height(), i64{a.bottom()} + 1 - y);
    const i64 xa = std::max<i64>(0, a.left() - x);
    const i64 xb = std::min<i64>(mask.width(), i64{a.right()} + 1 - x);
    for (i64 r = ya; r < yb; ++r) {
        const auto* from = reinterpret_cast<const QRgb*>(mask.constScanLine(static_cast<int>(r)));
        auto* to = reinterpret_cast<QRgb*>(picture_->scanLine(static_cast<int>(y + r)));
        for (i64 c = xa; c < xb; ++c) {
            if (qAlpha(from[c]) != 0) {
                to[x + c] = colour ? *colour : from[c] | 0xFF000000u;
            }
        }
    }
}

void Canvas::fillRect(int x1, int y1, int x2, int y2) {
    ++drawings_;
    const QRgb brush = brushColor.rgb();
    const QRect a = area();
    for (i64 y = std::max(y1, a.top()); y < std::min(y2, a.bottom() + 1); ++y) {
        span(y, x1, i64{x2} - 1, brush);
    }
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
    ++drawings_;
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    const QRgb brush = brushColor.rgb();
    const QRgb pen = penColor.rgb();
    const i64 right = i64{x2} - 1;
    const i64 bottom = i64{y2} - 1;
    const QRect a = area();
    for (i64 y = std::max(y1, a.top()); y <= std::min<i64>(bottom, a.bottom()); ++y) {
        if (y == y1 || y == bottom) {
            span(y, x1, right, pen);
        } else {
            span(y, x1, right, brush);
            span(y, x1, x1, pen);
            span(y, right, right, pen);
        }
    }
}

void Canvas::polygon(std::span<const QPoint> points) {
    ++drawings_;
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
    const QRect a = area();
    const int ya = std::max(ymin, a.top() - 1);
    const int yb = std::min(ymax, a.bottom() + 1);
    if (a.isEmpty() || ya > yb) {
        return;
    }
    polygonRows(points, ya, yb, rows_);

    const QRgb brush = brushColor.rgb();
    const QRgb pen = penColor.rgb();
    const Span none{0, 1, 0};
    for (int y = std::max(ya, a.top()); y <= std::min(yb, a.bottom()); ++y) {
        const Span& row = rows_[static_cast<std::size_t>(y - ya)];
        if (row.xa > row.xb) {
            continue;
        }
        span(y, row.xa, row.xb, brush);
        if (pen == brush) {
            continue;
        }
        // The ends of the row, and whatever of it reaches past the row above or below.
        span(y, row.xa, row.xa, pen);
        span(y, row.xb, row.xb, pen);
        const Span& above = y - 1 >= ya ? rows_[static_cast<std::size_t>(y - 1 - ya)] : none;
        const Span& below = y + 1 <= yb ? rows_[static_cast<std::size_t>(y + 1 - ya)] : none;
        for (const Span* n : {&above, &below}) {
            if (n->xa > n->xb) {
                span(y, row.xa, row.xb, pen);
            } else {
                span(y, row.xa, std::min<i64>(row.xb, i64{n->xa} - 1), pen);
                span(y, std::max<i64>(row.xa, i64{n->xb} + 1), row.xb, pen);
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
    ++drawings_;
    const Glyphs& g = glyphs(text);
    const QRgb brush = brushColor.rgb();
    const QRect a = area();
    for (i64 r = std::max<i64>(y, a.top());
         r < std::min<i64>(i64{y} + g.box.height(), i64{a.bottom()} + 1); ++r) {
        span(r, x, i64{x} + g.box.width() - 1, brush);
    }
    const QRgb colour = fontColor.rgb();
    masked(i64{x} + g.offset.x(), i64{y} + g.offset.y(), g.mask, &colour);
}

void Canvas::draw(int x, int y, const QImage& image) {
    ++drawings_;
    masked(x, y, image, nullptr);
}

} // namespace ui
