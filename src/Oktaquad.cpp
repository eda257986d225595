// Program entry: the command line, the window system and the scale, then the application, the
// main window, the two dialogs and the event loop.
#include "Anwendung.h"
#include "Hersteller.h"
#include "Start.h"
#include "Startmeldungen.h"
#include "Unit1.h"
#include "platform/Application.h"

#include <QApplication>
#include <QByteArray>
#include <QScreen>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* Aufrufzeile = "Usage: oktaquad [--help | --version]";

void hilfe() {
    std::printf("%s\n"
                "A mine-clearing puzzle on a wrapping board of octagons and squares, played with\n"
                "the mouse: the left button reveals a cell, the right one sets or removes a flag.\n"
                "\n"
                "  --help     show this help and exit\n"
                "  --version  show the version and exit\n"
                "\n"
                "Qt's environment variables apply, for example QT_SCALE_FACTOR. On a Wayland\n"
                "desktop the game runs through XWayland unless QT_QPA_PLATFORM says otherwise.\n"
                "\n"
                "Home page: http://%s/\n"
                "E-mail: %s\n",
                Aufrufzeile, OKTAQUAD_HOST, OKTAQUAD_MAIL);
}

// What --help and --version print has to arrive: a full disk or a closed output is an error, as
// for the standard tools, and not a success.
int ausgegeben() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int grund = errno;
        std::fprintf(stderr, "oktaquad: write error%s%s\n", grund ? ": " : "",
                     grund ? std::strerror(grund) : "");
        return 1;
    }
    return 0;
}

int endeMit(const std::string& zeile) {
    std::fprintf(stderr, "%s\n", zeile.c_str());
    return 1;
}

// The exit status when the command line asks for anything but a game.
std::optional<int> beantworteBefehlszeile(int argc, char* argv[]) {
    const std::vector<std::string_view> argumente(argv + std::min(argc, 1), argv + argc);
    switch (start::werteAus(argumente)) {
    case start::Auftrag::Hilfe:
        hilfe();
        return ausgegeben();
    case start::Auftrag::Version:
        std::printf("oktaquad %s\n", OKTAQUAD_VERSION);
        return ausgegeben();
    case start::Auftrag::Falsch:
        std::fprintf(stderr, "%s\n", Aufrufzeile);
        return 2;
    case start::Auftrag::Spielen:
        break;
    }
    return std::nullopt;
}

// The window system's variables, with the platform chosen for Qt where the program chooses it.
start::Umgebung waehleFenstersystem() {
    start::Umgebung umgebung = start::ausDerUmgebung();
    if (const auto plattform = start::waehlePlattform(umgebung)) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*plattform));
        umgebung.qtPlattform = *plattform;
    }
    return umgebung;
}

// Qt reads its scale factors as the application is created: those it cannot paint at are set
// right before. An infinite factor, at which Qt cannot start, is returned: it ends the start.
std::optional<double> richteSkalierungEin() {
    const std::string faktor = qgetenv("QT_SCALE_FACTOR").toStdString();
    const std::string liste = qgetenv("QT_SCREEN_SCALE_FACTORS").toStdString();
    if (start::unendlicheSkalierung(faktor, liste)) {
        return std::numeric_limits<double>::infinity();
    }
    if (const auto f = start::skalierung(faktor)) {
        qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(*f));
    }
    if (const auto f = start::bildschirmSkalierung(liste)) {
        qputenv("QT_SCREEN_SCALE_FACTORS", QByteArray::fromStdString(*f));
    }
    return std::nullopt;
}

// The application, with Qt's messages held back while it starts. Qt sees no arguments: the
// program's name only.
std::unique_ptr<QApplication> starteAnwendung(int& qtArgc, char* argv[],
                                              const start::Umgebung& umgebung) {
    const Startmeldungen halten(umgebung);
    return std::make_unique<ui::Application>(qtArgc, argv);
}

// The screen's scale, if the main window would not fit the screen's free area at it.
std::optional<double> zuGrosseSkala() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) {
        return std::nullopt;
    }
    const QSize bereich = s->availableGeometry().size();
    if (start::passt({Form1->width(), Form1->height()}, {bereich.width(), bereich.height()},
                     s->devicePixelRatio())) {
        return std::nullopt;
    }
    return s->devicePixelRatio();
}

// The largest factor that fits, from the main window and the screen's free area at scale 1. Qt
// tells sizes only in widget pixels, rounded to whole ones, which at a large scale say little of
// the screen (1024 x 768 at 100 is 10 x 8), and it fixes its scale when it starts: so it is
// started once more for this, without the scale variables and the desktop's own setting. What
// is left is the window system's own ratio (a Wayland output's scale), by which the free area
// is multiplied into the screen's pixels.
std::optional<double> groessterFaktorBeiEins(int& qtArgc, char* argv[],
                                             const start::Umgebung& umgebung) {
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    const std::unique_ptr<QApplication> anwendung = starteAnwendung(qtArgc, argv, umgebung);
    richteAnwendungEin();
    erzeugeFenster();
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) {
        return std::nullopt;
    }
    const QSize frei = s->availableGeometry().size() * s->devicePixelRatio();
    return start::groessterFaktor({Form1->width(), Form1->height()}, {frei.width(), frei.height()});
}

} // namespace

int main(int argc, char* argv[]) {
    if (const auto status = beantworteBefehlszeile(argc, argv)) {
        return *status;
    }
    const start::Umgebung umgebung = waehleFenstersystem();
    const std::optional<double> zuGross = richteSkalierungEin();
    if (start::fehltAnzeige(umgebung)) {
        // No screen to ask what fits; an infinite factor is refused all the same.
        return endeMit(zuGross ? start::zuGross(*zuGross, std::nullopt) : start::keineAnzeige());
    }
    int qtArgc = std::min(argc, 1);
    if (zuGross) {
        return endeMit(start::zuGross(*zuGross, groessterFaktorBeiEins(qtArgc, argv, umgebung)));
    }
    std::unique_ptr<QApplication> anwendung = starteAnwendung(qtArgc, argv, umgebung);
    richteAnwendungEin();
    erzeugeFenster();
    if (const auto skala = zuGrosseSkala()) {
        // Qt's first start ends here; the windows it made need no clean-up, the program ends.
        anwendung.reset();
        return endeMit(start::zuGross(*skala, groessterFaktorBeiEins(qtArgc, argv, umgebung)));
    }
    Form1->show();
    return QApplication::exec();
}
