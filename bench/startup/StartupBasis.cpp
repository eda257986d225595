// The lightest Qt Widgets program the start-up benchmark compares the game with: one window
// holding one label.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget fenster;
    // The game's first client size, so that both put as many pixels on the screen.
    fenster.resize(302, 342);
    QLabel label(QStringLiteral("Oktaquad"), &fenster);
    fenster.show();
    return QApplication::exec();
}
