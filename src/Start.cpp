// What the program decides around Qt's start: its command line, the window system and the scale.
#include "Start.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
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

// Below 1 or not a number: what counts as 1.
bool unterEins(double f) {
    return std::isnan(f) || f < 1;
}

// Calls eintrag(name, faktor) with each entry of QT_SCREEN_SCALE_FACTORS as Qt splits it: at
// every ';', the name before the last '=' (empty for an entry without one) and the factor after.
template <class F> void fuerJedenEintrag(std::string_view liste, F&& eintrag) {
    std::size_t anfang = 0;
    for (;;) {
        const std::size_t ende = std::min(liste.find(';', anfang), liste.size());
        const std::string_view e = liste.substr(anfang, ende - anfang);
        const std::size_t gleich = e.rfind('=');
        const std::size_t faktor = gleich == std::string_view::npos ? 0 : gleich + 1;
        eintrag(e.substr(0, faktor), e.substr(faktor));
        if (ende == liste.size()) {
            return;
        }
        anfang = ende + 1;
    }
}

// The factor Qt takes from one entry of QT_SCREEN_SCALE_FACTORS: only one above 0.
std::optional<double> bildschirmFaktor(std::string_view text) {
    const auto f = wieQtGelesen(text);
    return f && *f > 0 ? f : std::nullopt;
}

std::string zahl(double f) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", f);
    return text;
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

bool fehltAnzeige(const Umgebung& u, bool anzeigeAusDerUmgebung) {
    if (!anzeigeAusDerUmgebung || !u.x11Anzeige.empty()) {
        return false;
    }
    if (u.qtPlattform == "xcb") {
        return true;
    }
    return u.qtPlattform.empty() && u.waylandAnzeige.empty();
}

std::optional<double> wieQtGelesen(std::string_view text) {
    bool ok = false;
    const double f =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toDouble(&ok);
    return ok ? std::optional(f) : std::nullopt;
}

std::optional<std::string> skalierung(std::string_view wert) {
    if (const auto f = wieQtGelesen(wert); f && unterEins(*f)) {
        return "1";
    }
    return std::nullopt;
}

std::optional<std::string> bildschirmSkalierung(std::string_view liste) {
    std::string neu;
    bool erster = true;
    bool geaendert = false;
    fuerJedenEintrag(liste, [&](std::string_view name, std::string_view faktor) {
        neu += erster ? "" : ";";
        erster = false;
        if (const auto f = bildschirmFaktor(faktor); f && unterEins(*f)) {
            neu += std::string(name) + "1";
            geaendert = true;
        } else {
            neu += std::string(name) + std::string(faktor);
        }
    });
    return geaendert ? std::optional(neu) : std::nullopt;
}

bool unendlicheSkalierung(std::string_view wert, std::string_view liste) {
    bool unendlich = false;
    if (const auto f = wieQtGelesen(wert)) {
        unendlich = std::isinf(*f) && *f > 0;
    }
    fuerJedenEintrag(liste, [&](std::string_view, std::string_view faktor) {
        if (const auto f = bildschirmFaktor(faktor)) {
            unendlich = unendlich || std::isinf(*f);
        }
    });
    return unendlich;
}

bool passt(Masse fenster, Masse bereich, double skala) {
    return !(skala > 1) || (fenster.breite <= bereich.breite && fenster.hoehe <= bereich.hoehe);
}

std::optional<double> groessterFaktor(Masse fenster, Masse bildschirmpunkte) {
    // In whole numbers, so that a factor that fits exactly is not lost to rounding.
    const auto zehntel = [](int frei, int noetig) {
        return 10 * static_cast<long long>(frei) / std::max(noetig, 1);
    };
    const long long hoechstens = std::min(zehntel(bildschirmpunkte.breite, fenster.breite),
                                          zehntel(bildschirmpunkte.hoehe, fenster.hoehe));
    if (hoechstens < 10) {
        return std::nullopt;
    }
    return static_cast<double>(hoechstens) / 10;
}

std::string zuGross(double skala, std::optional<double> hoechstens) {
    std::string zeile =
        "oktaquad: the scale factor " + zahl(skala) + " makes the window larger than the screen";
    if (hoechstens) {
        zeile += " (at most " + zahl(*hoechstens) + " fits)";
    }
    return zeile + ": lower QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS or QT_FONT_DPI";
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
