// The floor of the game's own design for a click: a control that keeps a retained image, refills
// all of it on every click, as the game repaints its whole board, and repaints on the screen only
// the 22 x 22 cell that changed. Arguments: width, height, left and top of the control.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

class Boden : public QWidget {
  public:
    Boden(int breite, int hoehe) : bild_(breite, hoehe, QImage::Format_RGB32) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(breite, hoehe);
        fuelle();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        for (const QRect& r : event->region()) {
            p.drawImage(r.topLeft(), bild_, r);
        }
    }
    // On the release, as the game acts on the release too.
    void mouseReleaseEvent(QMouseEvent*) override {
        hell_ = !hell_;
        fuelle();
        update(zelle());
    }

  private:
    QRect zelle() const { return {bild_.width() / 2 - 11, bild_.height() / 2 - 11, 22, 22}; }

    // All of the image, then the cell in its colour of the moment.
    void fuelle() {
        bild_.fill(QColor(200, 200, 200));
        const QRect z = zelle();
        const QRgb farbe = hell_ ? qRgb(160, 160, 160) : qRgb(0, 0, 255);
        for (int y = z.top(); y <= z.bottom(); ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(bild_.scanLine(y));
            std::fill(zeile + z.left(), zeile + z.right() + 1, farbe);
        }
    }

    QImage bild_;
    bool hell_ = true;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 5) {
        return 2;
    }
    Boden boden(std::atoi(argv[1]), std::atoi(argv[2]));
    boden.move(std::atoi(argv[3]), std::atoi(argv[4]));
    boden.show();
    return QApplication::exec();
}
