// Drawing operations on a retained bitmap.
#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace ui {

namespace {

// Hard edges only: antialiasing would blend shapes into their neighbours.
void hart(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

} // namespace

void Canvas::fillRect(int x1, int y1, int x2, int y2) {
    QPainter p(&ziel_());
    p.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), brushColor);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    QPainter p(&ziel_());
    hart(p);
    p.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), brushColor);
    p.setPen(QPen(penColor, 0));
    p.setBrush(Qt::NoBrush);
    // An aliased drawRect covers one pixel more than its size on each axis.
    p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void Canvas::polygon(std::span<const QPoint> punkte) {
    QPainter p(&ziel_());
    hart(p);
    // With a brush alone the rasteriser leaves out pixels on the right and bottom edges and
    // on the diagonals; the one-pixel pen covers exactly those.
    p.setPen(QPen(penColor, 0));
    p.setBrush(brushColor);
    p.drawPolygon(QPolygon(QList<QPoint>(punkte.begin(), punkte.end())));
}

void Canvas::textOut(int x, int y, const QString& text) {
    QPainter p(&ziel_());
    hart(p);
    QFont f = font;
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    const QFontMetrics fm(f);
    p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), brushColor);
    p.setPen(fontColor);
    p.drawText(QPoint(x, y + fm.ascent()), text);
}

void Canvas::draw(int x, int y, const QImage& bild) {
    QPainter p(&ziel_());
    hart(p);
    p.drawImage(QPoint(x, y), bild);
}

} // namespace ui
