// What the program decides before Qt starts: its command line and the window system to use.
#include "Start.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace start {

namespace {

std::string variable(const char* name) {
    const char* wert = std::getenv(name);
    return wert ? std::string(wert) : std::string();
}

constexpr std::string_view Ausweg =
    "; run it in a desktop session, or with DISPLAY naming a running X server "
    "(for example DISPLAY=:0 oktaquad)";

// A factor Qt would take that is below 1: a whole number in decimal, blanks around it allowed.
bool unterEins(std::string_view text) {
    const auto anfang = text.find_first_not_of(" \t");
    if (anfang == std::string_view::npos) {
        return false;
    }
    const std::string zahl(text.substr(anfang, text.find_last_not_of(" \t") - anfang + 1));
    char* ende = nullptr;
    const double f = std::strtod(zahl.c_str(), &ende);
    return ende == zahl.c_str() + zahl.size() && f > 0 && f < 1;
}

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

bool fehltAnzeige(const Umgebung& u) {
    if (!u.x11Anzeige.empty()) {
        return false;
    }
    if (u.qtPlattform == "xcb") {
        return true;
    }
    return u.qtPlattform.empty() && u.waylandAnzeige.empty();
}

std::optional<std::string> skalierung(std::string_view wert) {
    if (unterEins(wert)) {
        return "1";
    }
    return std::nullopt;
}

std::optional<std::string> bildschirmSkalierung(std::string_view liste) {
    std::string neu;
    bool geaendert = false;
    std::size_t anfang = 0;
    for (;;) {
        const std::size_t ende = std::min(liste.find(';', anfang), liste.size());
        const std::string_view eintrag = liste.substr(anfang, ende - anfang);
        const std::size_t gleich = eintrag.find('=');
        const std::size_t faktor = gleich == std::string_view::npos ? 0 : gleich + 1;
        if (unterEins(eintrag.substr(faktor))) {
            neu += std::string(eintrag.substr(0, faktor)) + "1";
            geaendert = true;
        } else {
            neu += eintrag;
        }
        if (ende == liste.size()) {
            break;
        }
        neu += ';';
        anfang = ende + 1;
    }
    return geaendert ? std::optional(neu) : std::nullopt;
}

std::string keineAnzeige() {
    return "oktaquad: no display: DISPLAY is not set" + std::string(Ausweg);
}

std::string plattformFehlt(const Umgebung& u, std::string_view grund) {
    std::string zeile = "oktaquad: cannot open a window: ";
    for (const char c : grund) {
        zeile += c == '\n' ? ' ' : c; // one line, whatever Qt wrote
    }
    // Qt's platform list may hold several names separated by semicolons, tried in turn.
    if (!u.qtPlattform.empty() && u.qtPlattform.find("xcb") == std::string::npos) {
        zeile += "; check QT_QPA_PLATFORM (\"" + u.qtPlattform +
                 "\"), or unset it to use the desktop's display";
    } else {
        zeile += Ausweg;
    }
    return zeile;
}

} // namespace start
