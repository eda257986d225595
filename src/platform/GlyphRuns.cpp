// The glyph-run cache.
#include "platform/GlyphRuns.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <utility>

namespace ui::detail {

const Schriftzug& Schriftzuege::hole(const QFont& font, const QString& text) {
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

    Schriftzug s{++nummer_, font, text, 0, 0, 0, 0, {}, {}};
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
        // Hard edges only: a blended glyph pixel could not be written as part of a run of one
        // colour.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPoint(-feld.x(), -feld.y() + fm.ascent()), text);
    }
    for (int y = 0; y < glyphen.height(); ++y) {
        const auto* z = reinterpret_cast<const quint32*>(glyphen.constScanLine(y));
        int anfang = -1;
        for (int x = 0; x <= glyphen.width(); ++x) {
            const int a = x < glyphen.width() ? qAlpha(z[x]) : 0;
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

} // namespace ui::detail
