// Program entry: the command line, the window system and the scale, then the application, the
// main window, the two dialogs and the event loop.
#include "Anwendung.h"
#include "Hersteller.h"
#include "Start.h"
#include "Unit1.h"
#include "platform/Application.h"

#include <QApplication>
#include <QByteArray>
#include <QScreen>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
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

start::Umgebung umgebung() {
    return {qgetenv("QT_QPA_PLATFORM").toStdString(), qgetenv("WAYLAND_DISPLAY").toStdString(),
            qgetenv("DISPLAY").toStdString()};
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

// Qt's messages while the application is created. A platform that cannot start says why in
// warnings of Qt's qt.qpa categories, a plugin that could not be loaded in an info of its own,
// and Qt then aborts with a fatal message of several lines: the program ends with one line
// instead. Once the application exists, the messages go out as usual.
struct Meldung {
    QtMsgType art;
    std::string kategorie;
    QString text;
};
std::vector<Meldung>* gehalten = nullptr;
std::mutex sperre; // Qt's platform may start threads of its own while it sets up

void halte(QtMsgType art, const QMessageLogContext& ort, const QString& text) {
    const std::lock_guard gesperrt(sperre);
    if (!gehalten) {
        qt_message_output(art, ort, text); // came in from another thread as the start ended
        return;
    }
    if (art != QtFatalMsg) {
        gehalten->push_back({art, ort.category ? ort.category : "", text});
        return;
    }
    std::string warnungen;
    std::string infos;
    for (const Meldung& m : *gehalten) {
        std::string& grund = m.art == QtInfoMsg ? infos : warnungen;
        if (m.art != QtDebugMsg && m.kategorie.starts_with("qt.qpa.")) {
            grund += (grund.empty() ? "" : "; ") + m.text.simplified().toStdString();
        }
    }
    // Without a warning the plugin did not load: Qt's info and its own advice, the first line of
    // its fatal message, say so.
    std::string zeile = "oktaquad: cannot open a window: " + infos + (infos.empty() ? "" : " ") +
                        text.section(u'\n', 0, 0).toStdString();
    if (!warnungen.empty()) {
        zeile = start::plattformFehlt(umgebung(), warnungen);
    }
    std::fprintf(stderr, "%s\n", zeile.c_str());
    // Qt is half set up here: leave at once, as its own abort would, without running destructors.
    std::_Exit(1);
}

// The application. Qt sees no arguments: the program's name only.
std::unique_ptr<QApplication> starteAnwendung(int& qtArgc, char* argv[]) {
    std::vector<Meldung> meldungen;
    gehalten = &meldungen;
    const QtMessageHandler voriger = qInstallMessageHandler(halte);
    auto anwendung = std::make_unique<ui::Application>(qtArgc, argv);
    {
        const std::lock_guard gesperrt(sperre);
        qInstallMessageHandler(voriger);
        gehalten = nullptr;
    }
    for (const Meldung& m : meldungen) {
        const QMessageLogContext ort(nullptr, 0, nullptr,
                                     m.kategorie.empty() ? nullptr : m.kategorie.c_str());
        qt_message_output(m.art, ort, m.text);
    }
    return anwendung;
}

} // namespace

int main(int argc, char* argv[]) {
    if (const auto status = beantworteBefehlszeile(argc, argv)) {
        return *status;
    }
    if (const auto plattform = start::waehlePlattform(umgebung())) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*plattform));
    }
    richteSkalierungEin();
    int qtArgc = std::min(argc, 1);
    const std::unique_ptr<QApplication> anwendung = starteAnwendung(qtArgc, argv);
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
