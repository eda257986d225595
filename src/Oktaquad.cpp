// Program entry: the command line, the window system, then the application, the main window, the
// two dialogs and the event loop.
#include "Anwendung.h"
#include "Hersteller.h"
#include "Start.h"
#include "Unit1.h"

#include <QApplication>
#include <QByteArray>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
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

// While the application is set up, Qt's messages are held back: if its platform cannot start,
// Qt ends the program with a fatal message after several lines of its own, and the player gets
// one line saying what is missing instead.
struct Meldung {
    QtMsgType art;
    std::string kategorie;
    QString text;
};

std::vector<Meldung>* zurueckgehalten = nullptr;
std::mutex zurueckhalten; // Qt's platform may start threads of its own while it sets up
start::Umgebung umgebungBeimStart;

// Qt's library loader tells why a platform plugin could not be loaded only in debug messages of
// its own category. They are asked for while the application is set up, and shown afterwards
// only if the user's logging rules ask for them too.
constexpr const char* Ladekategorie = "qt.core.library";
QLoggingCategory::CategoryFilter vorigerFilter = nullptr;
bool ladeMeldungenErbeten = false;

void mitLadeMeldungen(QLoggingCategory* kategorie) {
    if (vorigerFilter) {
        vorigerFilter(kategorie);
    }
    if (std::strcmp(kategorie->categoryName(), Ladekategorie) == 0) {
        ladeMeldungenErbeten = kategorie->isDebugEnabled();
        kategorie->setEnabled(QtDebugMsg, true);
    }
}

std::string ohneSpeicherZeile;

[[noreturn]] void ohneSpeicher() {
    std::fputs(ohneSpeicherZeile.c_str(), stderr);
    std::_Exit(1);
}

void halteZurueck(QtMsgType art, const QMessageLogContext& ort, const QString& text) {
    const std::lock_guard sperre(zurueckhalten);
    const std::string kategorie = ort.category ? ort.category : "";
    if (art != QtFatalMsg && !zurueckgehalten) {
        // Came in from another thread just as the set-up ended.
        qt_message_output(art, ort, text);
        return;
    }
    if (art != QtFatalMsg) {
        zurueckgehalten->push_back({art, kategorie, text});
        return;
    }
    // A plugin that could not be loaded says most: the system's reason, out of memory included.
    for (const Meldung& m : zurueckgehalten ? *zurueckgehalten : std::vector<Meldung>()) {
        if (m.art == QtDebugMsg && m.kategorie == Ladekategorie) {
            if (const auto fehler = start::ladefehler(m.text.toStdString())) {
                std::fputs((start::pluginFehlt(*fehler) + '\n').c_str(), stderr);
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }
    // Else the platform plugins' own warnings say best what went wrong, one for each platform
    // tried.
    std::string grund;
    for (const Meldung& m : zurueckgehalten ? *zurueckgehalten : std::vector<Meldung>()) {
        if (m.art != QtDebugMsg && m.art != QtInfoMsg && m.kategorie.starts_with("qt.qpa.")) {
            grund += (grund.empty() ? "" : "; ") + m.text.trimmed().toStdString();
        }
    }
    if (grund.empty()) {
        grund = "no Qt platform plugin could be started";
    }
    const std::string zeile = start::plattformFehlt(umgebungBeimStart, grund) + '\n';
    std::fputs(zeile.c_str(), stderr);
    std::fflush(stderr);
    // Qt is half set up here: leave at once, as its own abort would, without running destructors.
    std::_Exit(1);
}

} // namespace

int main(int argc, char* argv[]) {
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

    umgebungBeimStart = start::ausDerUmgebung();
    if (const auto plattform = start::waehlePlattform(umgebungBeimStart)) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*plattform));
        umgebungBeimStart.qtPlattform = *plattform;
    }
    // Qt reads its scale factors as the application is created.
    if (const auto f = start::skalierung(qgetenv("QT_SCALE_FACTOR").toStdString())) {
        qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(*f));
    }
    if (const auto f =
            start::bildschirmSkalierung(qgetenv("QT_SCREEN_SCALE_FACTORS").toStdString())) {
        qputenv("QT_SCREEN_SCALE_FACTORS", QByteArray::fromStdString(*f));
    }
    if (start::fehltAnzeige(umgebungBeimStart)) {
        std::fprintf(stderr, "%s\n", start::keineAnzeige().c_str());
        return 1;
    }

    // Qt sees no arguments: the program's name only.
    int qtArgc = std::min(argc, 1);
    std::vector<Meldung> meldungen;
    zurueckgehalten = &meldungen;
    const QtMessageHandler vorher = qInstallMessageHandler(halteZurueck);
    vorigerFilter = QLoggingCategory::installFilter(mitLadeMeldungen);
    // Memory that runs out while Qt starts ends the program with a line saying so.
    ohneSpeicherZeile = start::keinSpeicher() + '\n';
    const std::new_handler vorherigerMangel = std::set_new_handler(ohneSpeicher);
    QApplication app(qtArgc, argv);
    std::set_new_handler(vorherigerMangel);
    QLoggingCategory::installFilter(vorigerFilter);
    {
        const std::lock_guard sperre(zurueckhalten);
        qInstallMessageHandler(vorher);
        zurueckgehalten = nullptr;
    }
    // The application started: what Qt said meanwhile goes out as usual.
    for (const Meldung& m : meldungen) {
        if (m.art == QtDebugMsg && m.kategorie == Ladekategorie && !ladeMeldungenErbeten) {
            continue;
        }
        const QMessageLogContext ort(nullptr, 0, nullptr,
                                     m.kategorie.empty() ? nullptr : m.kategorie.c_str());
        qt_message_output(m.art, ort, m.text);
    }

    richteAnwendungEin();
    erzeugeFenster();
    Form1->show();
    return QApplication::exec();
}
