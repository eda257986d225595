// The lightest Qt Widgets program the click benchmark compares the game with: one widget that
// changes its colour on every click. Arguments: width, height, left and top of the widget.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace {

class Flaeche : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), hell_ ? QColor(160, 160, 160) : QColor(0, 0, 255));
    }
    // On the release, as the game acts on the release too.
    void mouseReleaseEvent(QMouseEvent*) override {
        hell_ = !hell_;
        update();
    }

  private:
    bool hell_ = true;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 5) {
        return 2;
    }
    Flaeche flaeche;
    flaeche.setAttribute(Qt::WA_OpaquePaintEvent);
    flaeche.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    flaeche.move(std::atoi(argv[3]), std::atoi(argv[4]));
    flaeche.show();
    return QApplication::exec();
}
