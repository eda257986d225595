// The floor of the game's own design for a click: a control that keeps a retained image, refills
// all of it on every click, as the game repaints its whole board, and repaints on the screen only
// the 22 x 22 cell that changed, or all of the image, as after a large cascade. With a status
// strip it also sets a label's text and a progress bar's value on every click, as the game
// writes its mine count or its cleared share. Arguments: width, height, left and top of the
// control, then "zelle" or "ganz" (what it shows anew) and "leiste" or "ohne" (the strip).
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

class Boden : public QWidget {
  public:
    Boden(QWidget* eltern, int breite, int hoehe, bool ganz)
        : QWidget(eltern), bild_(breite, hoehe, QImage::Format_RGB32), ganz_(ganz) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(breite, hoehe);
        fuelle();
    }

    // Called on every click after the image was refilled and shown anew.
    std::function<void(bool hell)> danach;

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
        if (ganz_) {
            update();
        } else {
            update(zelle());
        }
        if (danach) {
            danach(hell_);
        }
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
    bool ganz_;
    bool hell_ = true;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 7) {
        return 2;
    }
    const int breite = std::atoi(argv[1]);
    const int hoehe = std::atoi(argv[2]);
    const bool leiste = std::strcmp(argv[6], "leiste") == 0;
    // The strip lies below the image, at the size of the game's: the image stays where a
    // floor without one has it.
    QWidget fenster;
    fenster.setFixedSize(breite, hoehe + (leiste ? 40 : 0));
    Boden boden(&fenster, breite, hoehe, std::strcmp(argv[5], "ganz") == 0);
    if (leiste) {
        // As the game's: plain text sized to itself, a bar without text, grey on grey (the
        // benchmark takes a black pixel for one not painted yet).
        QPalette farben = fenster.palette();
        farben.setColor(QPalette::Window, QColor(200, 200, 200));
        farben.setColor(QPalette::WindowText, QColor(80, 80, 80));
        fenster.setPalette(farben);
        auto* text = new QLabel(&fenster);
        text->setTextFormat(Qt::PlainText);
        text->move(94, hoehe);
        auto* balken = new QProgressBar(&fenster);
        balken->setTextVisible(false);
        balken->setGeometry(92, hoehe + 16, 81, 16);
        boden.danach = [text, balken](bool hell) {
            const int wert = hell ? 50 : 49;
            const QString neu = QStringLiteral("Minen: %1").arg(wert);
            text->setText(neu);
            text->resize(text->fontMetrics().horizontalAdvance(neu), text->fontMetrics().height());
            balken->setValue(wert);
            // As the game must: the bar shows every change, also one QProgressBar judges too
            // small for its chunks and would not repaint.
            balken->update();
        };
        boden.danach(true);
    }
    fenster.move(std::atoi(argv[3]), std::atoi(argv[4]));
    fenster.show();
    return QApplication::exec();
}
