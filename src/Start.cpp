// What the program decides around Qt's start: its command line, the window system and the scale.
#include "Start.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace start {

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

std::optional<std::string> waehlePlattform(const Umgebung& u) {
    if (u.qtPlattform.empty() && !u.waylandAnzeige.empty() && !u.x11Anzeige.empty()) {
        return "xcb";
    }
    return std::nullopt;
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

std::string plattformFehlt(const Umgebung& u, std::string_view grund) {
    std::string zeile = "oktaquad: cannot open a window: " + std::string(grund);
    // Qt's platform list may hold several names separated by semicolons, tried in turn.
    if (!u.qtPlattform.empty() && u.qtPlattform.find("xcb") == std::string::npos) {
        zeile += "; check QT_QPA_PLATFORM (\"" + u.qtPlattform +
                 "\"), or unset it to use the desktop's display";
    } else if (!u.x11Anzeige.empty()) {
        // A display is named: the desktop session may well be running, and DISPLAY is what to
        // look at.
        zeile += "; check that DISPLAY (\"" + u.x11Anzeige +
                 "\") names a running X server that lets you in (for example DISPLAY=:0 oktaquad)";
    } else {
        zeile += "; DISPLAY is not set: run it in a desktop session, or with DISPLAY naming a "
                 "running X server (for example DISPLAY=:0 oktaquad)";
    }
    std::replace(zeile.begin(), zeile.end(), '\n', ' '); // one line, whatever Qt wrote
    return zeile;
}

} // namespace start
