// What the program decides around Qt's start: its command line, the window system and the scale.
#pragma once

#include <QSize>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace start {

// What the command line asks for.
enum class Auftrag { Spielen, Hilfe, Version, Falsch };

// The game takes no arguments; --help and --version alone are the only options. Nothing is left
// for Qt's own option parser, so its -platform, -stylesheet and the like are refused too.
Auftrag werteAus(const std::vector<std::string_view>& argumente);

// The environment variables that decide the window system; empty counts as unset, as Qt reads
// them.
struct Umgebung {
    std::string qtPlattform;    // QT_QPA_PLATFORM
    std::string waylandAnzeige; // WAYLAND_DISPLAY
    std::string x11Anzeige;     // DISPLAY
};

Umgebung ausDerUmgebung();

// The platform to set before the application is created, if any: the X11 one when XWayland runs
// beside a Wayland compositor and the user has not chosen, since the game centres its own windows
// on the screen, which a Wayland client may not.
std::optional<std::string> waehlePlattform(const Umgebung& u);

// Whether windows go through an X server or a Wayland compositor found from the environment, as
// on Linux and the BSDs; elsewhere (Windows, macOS, Android) the system's own window system
// needs no variable.
#if (defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__) ||  \
     defined(__DragonFly__)) &&                                                                    \
    !defined(__ANDROID__)
inline constexpr bool AnzeigeAusDerUmgebung = true;
#else
inline constexpr bool AnzeigeAusDerUmgebung = false;
#endif

// Whether the X11 platform would be used without any display to connect to. A Wayland display
// alone leaves the choice to Qt, and other platforms (offscreen, vnc, ...) need none.
bool fehltAnzeige(const Umgebung& u, bool anzeigeAusDerUmgebung = AnzeigeAusDerUmgebung);

// A scale variable's new value, if it must change: QT_SCALE_FACTOR is one factor,
// QT_SCREEN_SCALE_FACTORS (liste) factors or name=factor pairs separated by ';', of which Qt
// takes those above 0 (the name ends at the last '='). Qt reads each with QString::toDouble, so
// white space around it is ignored and "nan" is a number. Qt paints widgets with no fewer device
// pixels than logical ones: below a factor of 1 their windows are cut off, and at 0 or NaN none
// can be placed. So such a factor that Qt takes becomes 1.
std::optional<std::string> skalierung(std::string_view wert, bool liste);

// Whether the main window fits the screen's free area at the screen's scale (both sizes in
// widget pixels): a scale above 1 must leave the whole window on the screen. At 1 or below it
// always starts, kept on the screen as far as it goes.
bool passt(QSize fenster, QSize bereich, double skala);

// The one line printed when no display is set, and the one printed when Qt could not start its
// platform for the given reason (Qt's own words).
std::string keineAnzeige();
std::string plattformFehlt(const Umgebung& u, std::string_view grund);

// A platform plugin that Qt found but could not load, in the words of Qt's library loader.
struct Ladefehler {
    std::string plugin; // as QT_QPA_PLATFORM names it, "xcb"
    std::string grund;  // the system's reason
};

// Reads one debug message of Qt's library loader (category qt.core.library); nothing unless it
// tells of a platform plugin that could not be loaded.
std::optional<Ladefehler> ladefehler(std::string_view meldung);
// Whether the system's reason means that memory ran out.
bool speicherMangel(std::string_view grund);
// The one line printed when a platform plugin could not be loaded, saying so when memory ran out,
// and the one printed when memory ran out anywhere else during the start.
std::string pluginFehlt(const Ladefehler& f);
std::string keinSpeicher();

} // namespace start
