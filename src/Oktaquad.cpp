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
// right before.
void richteSkalierungEin() {
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        const bool liste = std::strcmp(name, "QT_SCREEN_SCALE_FACTORS") == 0;
        if (const auto f = start::skalierung(qgetenv(name).toStdString(), liste)) {
            qputenv(name, QByteArray::fromStdString(*f));
        }
    }
}

// The application, with Qt's messages held back while it starts. Qt sees no arguments: the
// program's name only.
std::unique_ptr<QApplication> starteAnwendung(int& qtArgc, char* argv[],
                                              const start::Umgebung& umgebung) {
    const Startmeldungen halten(umgebung);
    return std::make_unique<ui::Application>(qtArgc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    if (const auto status = beantworteBefehlszeile(argc, argv)) {
        return *status;
    }
    const start::Umgebung umgebung = waehleFenstersystem();
    if (start::fehltAnzeige(umgebung)) {
        return endeMit(start::keineAnzeige());
    }
    richteSkalierungEin();
    int qtArgc = std::min(argc, 1);
    const std::unique_ptr<QApplication> anwendung = starteAnwendung(qtArgc, argv, umgebung);
    richteAnwendungEin();
    erzeugeFenster();
    // A window larger than the screen would be cut off, and at a scale so large that Qt's pixels
    // overflow (from about 1e7, or infinite) Qt shows none at all: the program ends instead.
    const QScreen* s = Form1->screen();
    if (s && !start::passt(Form1->size(), s->availableGeometry().size(), s->devicePixelRatio())) {
        std::fprintf(stderr,
                     "oktaquad: the scale factor %g makes the window larger than the screen: "
                     "lower QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS or QT_FONT_DPI\n",
                     s->devicePixelRatio());
        return 1;
    }
    Form1->show();
    return QApplication::exec();
}
