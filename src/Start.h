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

// The variables that decide the window system; empty counts as unset, as Qt reads them.
struct Umgebung {
    std::string qtPlattform;    // QT_QPA_PLATFORM
    std::string waylandAnzeige; // WAYLAND_DISPLAY
    std::string x11Anzeige;     // DISPLAY
};

// The platform to set before the application is created, if any: the X11 one when XWayland runs
// beside a Wayland compositor and the user has not chosen, since the game centres its own windows
// on the screen, which a Wayland client may not.
std::optional<std::string> waehlePlattform(const Umgebung& u);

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

// The one line printed when Qt could not start its platform for the given reason (Qt's own
// words), with what to change.
std::string plattformFehlt(const Umgebung& u, std::string_view grund);

} // namespace start
