// What the program decides before Qt starts: its command line and the window system to use.
#include "Start.h"

#include <cstdlib>

namespace start {

namespace {

std::string variable(const char* name) {
    const char* wert = std::getenv(name);
    return wert ? std::string(wert) : std::string();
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
