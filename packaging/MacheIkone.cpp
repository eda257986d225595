// Build tool: makes the program's icon at one size, as PNG, from its small source picture.
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace {

// Repeats every pixel `hoch` times in both directions, then takes the mean of every block of
// `runter` × `runter`. Whole multiples stay exact pixel copies without smoothing; a halving is
// the mean of four; 1.5 times weighs each source pixel by the area it covers.
QImage skaliere(const QImage& quelle, int hoch, int runter) {
    // Means of premultiplied colours keep transparent pixels from tinting their neighbours.
    const QImage gross = quelle.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .scaled(quelle.width() * hoch, quelle.height() * hoch,
                                     Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage ziel(gross.width() / runter, gross.height() / runter,
                QImage::Format_ARGB32_Premultiplied);
    const int n = runter * runter;
    for (int y = 0; y < ziel.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(ziel.scanLine(y));
        for (int x = 0; x < ziel.width(); ++x) {
            int a = 0, r = 0, g = 0, b = 0;
            for (int dy = 0; dy < runter; ++dy) {
                const auto* q = reinterpret_cast<const QRgb*>(gross.constScanLine(y * runter + dy));
                for (int dx = 0; dx < runter; ++dx) {
                    const QRgb p = q[x * runter + dx];
                    a += qAlpha(p);
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                }
            }
            zeile[x] = qRgba((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n, (a + n / 2) / n);
        }
    }
    return ziel.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s picture size icon.png\n", argv[0]);
        return 2;
    }
    const QImage quelle(QString::fromLocal8Bit(argv[1]));
    if (quelle.isNull() || quelle.width() != quelle.height()) {
        std::fprintf(stderr, "%s: cannot read a square picture from %s\n", argv[0], argv[1]);
        return 1;
    }
    const int groesse = std::atoi(argv[2]);
    if (groesse <= 0) {
        std::fprintf(stderr, "%s: the size must be a positive number, not %s\n", argv[0], argv[2]);
        return 2;
    }
    const int teiler = std::gcd(groesse, quelle.width());
    const QImage ikone = skaliere(quelle, groesse / teiler, quelle.width() / teiler);
    if (!ikone.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
