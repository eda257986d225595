// What the program decides around Qt's start: its command line, the window system and the scale.
#include "Start.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace start {

namespace {

std::string variable(const char* name) {
    const char* wert = std::getenv(name);
    return wert ? std::string(wert) : std::string();
}

std::string eineZeile(std::string_view text) {
    std::string zeile;
    for (const char c : text) {
        zeile += c == '\n' ? ' ' : c; // one line, whatever Qt wrote
    }
    return zeile;
}

bool enthaelt(std::string_view text, std::string_view teil) {
    return std::search(text.begin(), text.end(), teil.begin(), teil.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

constexpr std::string_view Ausweg =
    "; run it in a desktop session, or with DISPLAY naming a running X server "
    "(for example DISPLAY=:0 oktaquad)";

} // namespace

Auftrag werteAus(const std::vector<std::string_view>& argumente) {
    if (argumente.empty()) {
        return Auftrag::Spielen;
    }
    if (argumente.size() == 1 && argumente[0] == "--help") {
        return Auftrag::Hilfe;
    }
    if (argumente.size() == 1 && argumente[0] == "--version") {
        return Auftrag::Version;
    }
    return Auftrag::Falsch;
}

Umgebung ausDerUmgebung() {
    return {variable("QT_QPA_PLATFORM"), variable("WAYLAND_DISPLAY"), variable("DISPLAY")};
}

std::optional<std::string> waehlePlattform(const Umgebung& u) {
    if (u.qtPlattform.empty() && !u.waylandAnzeige.empty() && !u.x11Anzeige.empty()) {
        return "xcb";
    }
    return std::nullopt;
}

bool fehltAnzeige(const Umgebung& u, bool anzeigeAusDerUmgebung) {
    if (!anzeigeAusDerUmgebung || !u.x11Anzeige.empty()) {
        return false;
    }
    if (u.qtPlattform == "xcb") {
        return true;
    }
    return u.qtPlattform.empty() && u.waylandAnzeige.empty();
}

std::optional<std::string> skalierung(std::string_view wert, bool liste) {
    std::string neu;
    std::size_t anfang = 0;
    for (;;) {
        // Split as Qt splits the list: at every ';', the factor after the entry's last '='.
        const std::size_t ende =
            liste ? std::min(wert.find(';', anfang), wert.size()) : wert.size();
        const std::string_view eintrag = wert.substr(anfang, ende - anfang);
        const std::size_t gleich = liste ? eintrag.rfind('=') : std::string_view::npos;
        const std::string_view text =
            eintrag.substr(gleich == std::string_view::npos ? 0 : gleich + 1);
        bool ok = false;
        const double f =
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toDouble(&ok);
        neu += eintrag.substr(0, eintrag.size() - text.size());
        neu += ok && (!liste || f > 0) && (std::isnan(f) || f < 1) ? "1" : text;
        if (ende == wert.size()) {
            return neu == wert ? std::nullopt : std::optional(neu);
        }
        neu += ';';
        anfang = ende + 1;
    }
}

bool passt(QSize fenster, QSize bereich, double skala) {
    return !(skala > 1) ||
           (fenster.width() <= bereich.width() && fenster.height() <= bereich.height());
}

std::string keineAnzeige() {
    return "oktaquad: no display: DISPLAY is not set" + std::string(Ausweg);
}

std::string plattformFehlt(const Umgebung& u, std::string_view grund) {
    std::string zeile = "oktaquad: cannot open a window: " + eineZeile(grund);
    // Qt's platform list may hold several names separated by semicolons, tried in turn.
    if (!u.qtPlattform.empty() && u.qtPlattform.find("xcb") == std::string::npos) {
        zeile += "; check QT_QPA_PLATFORM (\"" + u.qtPlattform +
                 "\"), or unset it to use the desktop's display";
    } else if (!u.x11Anzeige.empty()) {
        // A display is named: the desktop session may well be running, and DISPLAY is what to
        // look at.
        zeile += "; check that DISPLAY (\"" + u.x11Anzeige +
                 "\") names a running X server that lets you in (for example DISPLAY=:0 "
                 "oktaquad)";
    } else {
        zeile += Ausweg;
    }
    return zeile;
}

std::optional<Ladefehler> ladefehler(std::string_view meldung) {
    // "<path>/platforms/libq<name>.so" cannot load: Cannot load library <path>: (<reason>)
    constexpr std::string_view Kann = " cannot load: ";
    constexpr std::string_view Ordner = "/platforms/libq";
    const std::size_t kann = meldung.find(Kann);
    const std::size_t ordner = meldung.substr(0, kann).rfind(Ordner);
    if (kann == std::string_view::npos || ordner == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t name = ordner + Ordner.size();
    const std::size_t endung = meldung.find(".so", name);
    if (endung == std::string_view::npos || endung > kann || endung == name) {
        return std::nullopt;
    }
    std::string_view grund = meldung.substr(kann + Kann.size());
    // The system's words are in the parentheses; the path before them is the plugin's again.
    const std::size_t klammer = grund.find(": (");
    if (klammer != std::string_view::npos && grund.ends_with(')')) {
        grund = grund.substr(klammer + 3, grund.size() - klammer - 4);
    }
    return Ladefehler{std::string(meldung.substr(name, endung - name)), eineZeile(grund)};
}

bool speicherMangel(std::string_view grund) {
    // The dynamic loader says "failed to map segment from shared object" alone when mmap ran out
    // of address space, and adds the system's reason for any other failure.
    constexpr std::string_view Abbilden = "failed to map segment from shared object";
    return enthaelt(grund, "cannot allocate memory") || enthaelt(grund, "out of memory") ||
           grund.ends_with(Abbilden);
}

std::string pluginFehlt(const Ladefehler& f) {
    const std::string was =
        "cannot load Qt's platform plugin \"" + f.plugin + "\" (" + f.grund + ")";
    if (speicherMangel(f.grund)) {
        return "oktaquad: out of memory: " + was;
    }
    return "oktaquad: " + was +
           "; reinstalling Qt's platform plugins (on Debian the package qt6-qpa-plugins) may help";
}

std::string keinSpeicher() {
    return "oktaquad: out of memory while starting";
}

} // namespace start
