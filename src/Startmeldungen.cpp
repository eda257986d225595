// Qt's messages while the application is set up: held back, and one line of the program's own
// when Qt's platform cannot start or memory runs out.
#include "Startmeldungen.h"

#include <QLoggingCategory>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

struct Meldung {
    QtMsgType art;
    std::string kategorie;
    QString text;
};

// Qt's library loader tells why a platform plugin could not be loaded only in debug messages of
// its own category.
constexpr const char* Ladekategorie = "qt.core.library";

// What a hold keeps. Qt's message handler, its category filter and the new handler are plain
// functions, so they find it here.
struct Halt {
    start::Umgebung umgebung;
    std::vector<Meldung> meldungen;
    QtMessageHandler vorigerHandler = nullptr;
    QLoggingCategory::CategoryFilter vorigerFilter = nullptr;
    std::new_handler vorigerMangel = nullptr;
    bool ladeMeldungenErbeten = false;
    std::string ohneSpeicherZeile;
};

Halt* halt = nullptr;
std::mutex haltSperre; // Qt's platform may start threads of its own while it sets up

[[noreturn]] void endeMit(const std::string& zeile) {
    std::fputs((zeile + '\n').c_str(), stderr);
    std::fflush(stderr);
    // Qt is half set up here: leave at once, as its own abort would, without running destructors.
    std::_Exit(1);
}

void mitLadeMeldungen(QLoggingCategory* kategorie) {
    if (halt->vorigerFilter) {
        halt->vorigerFilter(kategorie);
    }
    if (std::strcmp(kategorie->categoryName(), Ladekategorie) == 0) {
        halt->ladeMeldungenErbeten = kategorie->isDebugEnabled();
        kategorie->setEnabled(QtDebugMsg, true);
    }
}

[[noreturn]] void ohneSpeicher() {
    std::fputs(halt->ohneSpeicherZeile.c_str(), stderr);
    std::_Exit(1);
}

// Qt's fatal message while it set up: the program's one line instead.
[[noreturn]] void plattformFehlt(const Halt& h) {
    // A plugin that could not be loaded says most: the system's reason, out of memory included.
    for (const Meldung& m : h.meldungen) {
        if (m.art == QtDebugMsg && m.kategorie == Ladekategorie) {
            if (const auto fehler = start::ladefehler(m.text.toStdString())) {
                endeMit(start::pluginFehlt(*fehler));
            }
        }
    }
    // Else the platform plugins' own warnings say best what went wrong, one for each platform
    // tried.
    std::string grund;
    for (const Meldung& m : h.meldungen) {
        if (m.art != QtDebugMsg && m.art != QtInfoMsg && m.kategorie.starts_with("qt.qpa.")) {
            grund += (grund.empty() ? "" : "; ") + m.text.trimmed().toStdString();
        }
    }
    if (grund.empty()) {
        grund = "no Qt platform plugin could be started";
    }
    endeMit(start::plattformFehlt(h.umgebung, grund));
}

void halteZurueck(QtMsgType art, const QMessageLogContext& ort, const QString& text) {
    const std::lock_guard sperre(haltSperre);
    if (!halt) {
        // Came in from another thread just as the set-up ended.
        qt_message_output(art, ort, text);
        return;
    }
    if (art == QtFatalMsg) {
        plattformFehlt(*halt);
    }
    halt->meldungen.push_back({art, ort.category ? ort.category : "", text});
}

} // namespace

Startmeldungen::Startmeldungen(const start::Umgebung& umgebung) {
    halt = new Halt{umgebung, {}, nullptr, nullptr, nullptr, false, start::keinSpeicher() + '\n'};
    halt->vorigerHandler = qInstallMessageHandler(halteZurueck);
    halt->vorigerFilter = QLoggingCategory::installFilter(mitLadeMeldungen);
    halt->vorigerMangel = std::set_new_handler(ohneSpeicher);
}

Startmeldungen::~Startmeldungen() {
    Halt* h = halt;
    std::set_new_handler(h->vorigerMangel);
    QLoggingCategory::installFilter(h->vorigerFilter);
    {
        const std::lock_guard sperre(haltSperre);
        qInstallMessageHandler(h->vorigerHandler);
        halt = nullptr;
    }
    // The application started: what Qt said meanwhile goes out as usual.
    for (const Meldung& m : h->meldungen) {
        if (m.art == QtDebugMsg && m.kategorie == Ladekategorie && !h->ladeMeldungenErbeten) {
            continue;
        }
        const QMessageLogContext ort(nullptr, 0, nullptr,
                                     m.kategorie.empty() ? nullptr : m.kategorie.c_str());
        qt_message_output(m.art, ort, m.text);
    }
    delete h;
}
