// The decisions made before Qt starts: the command line and the choice of window system.
#include "Start.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using start::Auftrag;

struct Zeile {
    std::vector<std::string_view> argumente;
    Auftrag auftrag;
};

TEST(Befehlszeile, NurHilfeUndVersionAlleinSindOptionen) {
    const Zeile faelle[] = {
        {{}, Auftrag::Spielen},
        {{"--help"}, Auftrag::Hilfe},
        {{"--version"}, Auftrag::Version},
        // Two options at once, or an option with something after it, are not understood.
        {{"--help", "--version"}, Auftrag::Falsch},
        {{"--version", "x"}, Auftrag::Falsch},
        // Qt's own options must not reach its parser.
        {{"-platform", "offscreen"}, Auftrag::Falsch},
        {{"-stylesheet", "x.qss"}, Auftrag::Falsch},
        {{"-reverse"}, Auftrag::Falsch},
        {{"-qwindowgeometry", "100x100+0+0"}, Auftrag::Falsch},
        // Near misses of the two options.
        {{"-help"}, Auftrag::Falsch},
        {{"--Help"}, Auftrag::Falsch},
        {{"--version="}, Auftrag::Falsch},
        {{""}, Auftrag::Falsch},
        {{"--"}, Auftrag::Falsch},
    };
    for (const Zeile& f : faelle) {
        EXPECT_EQ(start::werteAus(f.argumente), f.auftrag) << ::testing::PrintToString(
            std::vector<std::string>(f.argumente.begin(), f.argumente.end()));
    }
}

// One state of the three variables; "" is unset. fehlt is judged after the choice is applied,
// as the program does.
struct Lage {
    const char* qpa;
    const char* wayland;
    const char* display;
    std::optional<std::string> plattform;
    bool fehlt;
};

void PrintTo(const Lage& l, std::ostream* os) {
    *os << "QT_QPA_PLATFORM=\"" << l.qpa << "\" WAYLAND_DISPLAY=\"" << l.wayland << "\" DISPLAY=\""
        << l.display << '"';
}

class Fenstersystem : public ::testing::TestWithParam<Lage> {};

TEST_P(Fenstersystem, WaehltXcbNurNebenXWaylandUndOhneWahlDesNutzers) {
    const Lage& l = GetParam();
    start::Umgebung u{l.qpa, l.wayland, l.display};

    EXPECT_EQ(start::waehlePlattform(u), l.plattform);
    if (const auto p = start::waehlePlattform(u)) {
        u.qtPlattform = *p;
    }
    EXPECT_EQ(start::fehltAnzeige(u), l.fehlt);
}

INSTANTIATE_TEST_SUITE_P(
    Lagen, Fenstersystem,
    ::testing::Values(
        // XWayland beside a Wayland compositor: the X11 platform.
        Lage{"", "wayland-0", ":0", "xcb", false},
        // An explicit choice always wins.
        Lage{"wayland", "wayland-0", ":0", std::nullopt, false},
        Lage{"offscreen", "wayland-0", ":0", std::nullopt, false},
        Lage{"xcb", "wayland-0", ":0", std::nullopt, false},
        // An X11 session: Qt's own choice, which is X11.
        Lage{"", "", ":0", std::nullopt, false},
        // Wayland without XWayland: Qt's own choice stands, and it needs no DISPLAY.
        Lage{"", "wayland-0", "", std::nullopt, false},
        // No display at all.
        Lage{"", "", "", std::nullopt, true},
        // The X11 platform asked for by name needs DISPLAY, whatever else is set.
        Lage{"xcb", "", "", std::nullopt, true}, Lage{"xcb", "wayland-0", "", std::nullopt, true},
        // Platforms that need no display, or a list Qt tries in turn, are left to Qt.
        Lage{"offscreen", "", "", std::nullopt, false}, Lage{"vnc", "", "", std::nullopt, false},
        Lage{"xcb;offscreen", "", "", std::nullopt, false}));

// Where the system's own window system needs no variable, no environment means no display.
TEST(Fenstersystem, OhneX11UndWaylandFehltNie) {
    const start::Umgebung faelle[] = {
        {"", "", ""}, {"xcb", "", ""}, {"xcb", "wayland-0", ""}, {"windows", "", ""}};
    for (const start::Umgebung& u : faelle) {
        EXPECT_FALSE(start::fehltAnzeige(u, false)) << u.qtPlattform;
    }
}

// The line names Qt's reason and says what to change: DISPLAY, or a platform chosen by hand.
TEST(Meldung, EineZeileMitDemGrundUndWasZuAendernIst) {
    const struct {
        start::Umgebung u;
        std::string grund;
        std::string grundInDerZeile;
        std::string rat;
    } faelle[] = {
        {{"", "", ":7"},
         "could not connect to display :7",
         "could not connect to display :7",
         "DISPLAY=:0 oktaquad"},
        {{"xcb", "", ":7"},
         "could not connect to display :7",
         "could not connect to display :7",
         "DISPLAY=:0 oktaquad"},
        // Qt's reason may run over lines; the message stays one.
        {{"", "", ":7"}, "first\nsecond", "first second", "DISPLAY=:0 oktaquad"},
        {{"bogus", "", ":7"},
         "no plugin \"bogus\"",
         "no plugin \"bogus\"",
         "QT_QPA_PLATFORM (\"bogus\")"},
    };
    for (const auto& f : faelle) {
        const std::string zeile = start::plattformFehlt(f.u, f.grund);
        EXPECT_TRUE(zeile.starts_with("oktaquad: ")) << zeile;
        EXPECT_NE(zeile.find(f.grundInDerZeile), std::string::npos) << zeile;
        EXPECT_NE(zeile.find(f.rat), std::string::npos) << zeile;
        EXPECT_EQ(zeile.find('\n'), std::string::npos) << zeile;
    }
    const std::string keine = start::keineAnzeige();
    EXPECT_TRUE(keine.starts_with("oktaquad: ")) << keine;
    EXPECT_NE(keine.find("DISPLAY is not set"), std::string::npos) << keine;
    EXPECT_EQ(keine.find('\n'), std::string::npos) << keine;
}

} // namespace
