// The decisions made around Qt's start: the command line, the window system and the scale.
#include "Start.h"

#include <gtest/gtest.h>

#include <cmath>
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

// One state of the three variables; "" is unset.
struct Lage {
    const char* qpa;
    const char* wayland;
    const char* display;
    std::optional<std::string> plattform;
};

void PrintTo(const Lage& l, std::ostream* os) {
    *os << "QT_QPA_PLATFORM=\"" << l.qpa << "\" WAYLAND_DISPLAY=\"" << l.wayland << "\" DISPLAY=\""
        << l.display << '"';
}

class Fenstersystem : public ::testing::TestWithParam<Lage> {};

TEST_P(Fenstersystem, WaehltXcbNurNebenXWaylandUndOhneWahlDesNutzers) {
    const Lage& l = GetParam();
    EXPECT_EQ(start::waehlePlattform({l.qpa, l.wayland, l.display}), l.plattform);
}

INSTANTIATE_TEST_SUITE_P(
    Lagen, Fenstersystem,
    ::testing::Values(
        // XWayland beside a Wayland compositor: the X11 platform.
        Lage{"", "wayland-0", ":0", "xcb"},
        // An explicit choice always wins.
        Lage{"wayland", "wayland-0", ":0", std::nullopt},
        Lage{"offscreen", "wayland-0", ":0", std::nullopt},
        Lage{"xcb", "wayland-0", ":0", std::nullopt},
        // An X11 session: Qt's own choice, which is X11.
        Lage{"", "", ":0", std::nullopt},
        // Wayland without XWayland: Qt's own choice stands, and it needs no DISPLAY.
        Lage{"", "wayland-0", "", std::nullopt},
        // No display at all: Qt's choice, and its failure, which the program puts in one line.
        Lage{"", "", "", std::nullopt}, Lage{"xcb", "", "", std::nullopt},
        Lage{"xcb", "wayland-0", "", std::nullopt},
        // Platforms that need no display, or a list Qt tries in turn, are left to Qt.
        Lage{"offscreen", "", "", std::nullopt}, Lage{"vnc", "", "", std::nullopt},
        Lage{"xcb;offscreen", "", "", std::nullopt}));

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
        // No display named: that is what to change.
        {{"", "", ""},
         "could not connect to display",
         "could not connect to display",
         "DISPLAY is not set"},
        {{"xcb", "wayland-0", ""},
         "could not connect to display",
         "could not connect to display",
         "DISPLAY is not set"},
    };
    for (const auto& f : faelle) {
        const std::string zeile = start::plattformFehlt(f.u, f.grund);
        EXPECT_TRUE(zeile.starts_with("oktaquad: ")) << zeile;
        EXPECT_NE(zeile.find(f.grundInDerZeile), std::string::npos) << zeile;
        EXPECT_NE(zeile.find(f.rat), std::string::npos) << zeile;
        EXPECT_EQ(zeile.find('\n'), std::string::npos) << zeile;
    }
}

// Scale factors below 1 or not a number, which Qt would take but cannot paint widgets at, count
// as 1, read as Qt reads them; whatever Qt would refuse or can paint stays as it is.
TEST(Skalierung, FaktorenUnterEinsWerdenEins) {
    const struct {
        const char* wert;
        std::optional<std::string> neu;
    } faelle[] = {
        {"0.5", "1"},
        {"0.75", "1"},
        {"0.9", "1"},
        {" 0.9 ", "1"},
        {".5", "1"},
        {"5e-1", "1"},
        {"+0.5", "1"},
        {"0.999", "1"},
        // Qt ignores white space of every kind around the number, a newline too.
        {"0.5\n", "1"},
        {"0.5\r\n", "1"},
        {"\t0.5\v", "1"},
        {"0.5\u00a0", "1"},
        {"\u20030.5\u3000", "1"},
        // Qt takes these as they are, and then places no window at all.
        {"0", "1"},
        {"-0", "1"},
        {"0.0\n", "1"},
        {"-0.5", "1"},
        {"-1", "1"},
        {"nan", "1"},
        {"NaN", "1"},
        {" NAN\n", "1"},
        {"-inf", "1"},
        {"-1e308", "1"},
        {"1", std::nullopt},
        {"1.25", std::nullopt},
        {"2", std::nullopt},
        {"7", std::nullopt},
        {"1\n", std::nullopt},
        // Too large, infinite too, is judged with the screen.
        {"100", std::nullopt},
        {"1e308", std::nullopt},
        {"inf", std::nullopt},
        // Qt ignores these itself: nothing to raise.
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"0.5x", std::nullopt},
        {"0,5", std::nullopt},
        {"0.5 0", std::nullopt},
        {"0x0.8", std::nullopt},
        {"infinity", std::nullopt},
        {"+nan", std::nullopt},
        {"-nan", std::nullopt},
        {"1e309", std::nullopt},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(start::skalierung(f.wert, false), f.neu) << '"' << f.wert << '"';
    }
}

TEST(Skalierung, BildschirmFaktorenUnterEinsWerdenEins) {
    const struct {
        const char* liste;
        std::optional<std::string> neu;
    } faelle[] = {
        {"0.5", "1"},
        {"2;0.75", "2;1"},
        {"0.5;0.5", "1;1"},
        {"HDMI-1=0.5;DP-2=2", "HDMI-1=1;DP-2=2"},
        {"screen0=0.9", "screen0=1"},
        // Each factor read as Qt reads it, white space around it included.
        {"0.5\n", "1"},
        {"HDMI-1=0.5\n;DP-2=2", "HDMI-1=1;DP-2=2"},
        {"HDMI-1= 0.5 ", "HDMI-1=1"},
        // The name ends at the last '='.
        {"a=b=0.5", "a=b=1"},
        {"=0.5", "=1"},
        // An entry Qt refuses moves the later ones forward; each is judged on its own.
        {"x;0.5", "x;1"},
        {"1.5;2", std::nullopt},
        {"HDMI-1=2", std::nullopt},
        {"", std::nullopt},
        {"x=;0", std::nullopt},
        // Qt takes only factors above 0: these it refuses itself.
        {"0", std::nullopt},
        {"-1", std::nullopt},
        {"nan", std::nullopt},
        {"-inf", std::nullopt},
        {"1e308", std::nullopt},
        // Empty entries are kept where they were.
        {"0.5;;2", "1;;2"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(start::skalierung(f.liste, true), f.neu) << '"' << f.liste << '"';
    }
}

constexpr QSize Fenster{302, 342};

// The main window must fit the screen's free area at a scale above 1, both in widget pixels.
TEST(Skalierung, PasstNurUeberEinsAufDenFreienBereich) {
    const struct {
        QSize bereich;
        double skala;
        bool passt;
    } faelle[] = {
        {{1024, 768}, 1, true},
        // 1024 x 768 at 2: 512 x 384 free, the 684 rows fit.
        {{512, 384}, 2, true},
        {{302, 342}, 2.25, true},
        // At 1 or below the window always starts, kept on the screen as far as it goes.
        {{800, 300}, 1, true},
        {{1600, 1200}, 0.5, true},
        // 1024 x 768 at 3: 341 x 256 free.
        {{341, 256}, 3, false},
        {{302, 341}, 2.25, false},
        {{301, 342}, 2.25, false},
        // 1024 x 768 at 100, at 1e308 and at Qt's 100000 dots per inch.
        {{10, 8}, 100, false},
        {{0, 0}, 1e308, false},
        {{1, 1}, 100000.0 / 96, false},
        {{0, 0}, HUGE_VAL, false},
        {{400, 150}, 2, false},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(start::passt(Fenster, f.bereich, f.skala), f.passt)
            << f.bereich.width() << 'x' << f.bereich.height() << " at " << f.skala;
    }
}

// With a display named, the session may run: the line points at DISPLAY, not at a session to
// start. Without one, a desktop session is the way.
TEST(Meldung, SitzungNurOhneDisplayGeraten) {
    EXPECT_EQ(start::plattformFehlt({"", "", ":7"}, "could not connect to display :7")
                  .find("desktop session"),
              std::string::npos);
    EXPECT_EQ(start::plattformFehlt({"", "wayland-0", ":7"}, "could not connect to display :7")
                  .find("desktop session"),
              std::string::npos);
    EXPECT_NE(start::plattformFehlt({"xcb;offscreen", "", ""}, "no plugin").find("desktop session"),
              std::string::npos);
    EXPECT_NE(
        start::plattformFehlt({"", "", ""}, "could not connect to display").find("desktop session"),
        std::string::npos);
}

} // namespace
