// The program binary started from a shell: its options, wrong arguments, and no display or
// platform plugin to use.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* Aufrufzeile = "Usage: oktaquad [--help | --version]\n";

// One start: the arguments, variables set on top of an environment without any display, and
// what the program must do. The program must end by itself in every case.
struct Start {
    const char* name;
    QStringList argumente;
    std::vector<std::pair<const char*, const char*>> variablen;
    int status;
    std::string ausgabeBeginn;  // standard output starts with this
    std::string fehlerBeginn;   // the one line on standard error starts with this ...
    std::string fehlerEnthaelt; // ... and contains this
    std::string fehlerOhne{};   // ... but not this
};

void PrintTo(const Start& s, std::ostream* os) {
    *os << s.name;
}

class Programmstart : public ::testing::TestWithParam<Start> {};

TEST_P(Programmstart, EndetMitKlarerAuskunft) {
    const Start& s = GetParam();
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        umgebung.remove(QString::fromLatin1(v));
    }
    for (const auto& [name, wert] : s.variablen) {
        umgebung.insert(QString::fromLatin1(name), QString::fromLatin1(wert));
    }
    QProcess programm;
    programm.setProcessEnvironment(umgebung);
    programm.start(QStringLiteral(OKTAQUAD_PROGRAMM), s.argumente);
    ASSERT_TRUE(programm.waitForStarted(15000)) << programm.errorString().toStdString();
    if (!programm.waitForFinished(15000)) {
        programm.kill();
        programm.waitForFinished();
        FAIL() << "the program did not end by itself";
    }
    const std::string ausgabe = programm.readAllStandardOutput().toStdString();
    const std::string fehler = programm.readAllStandardError().toStdString();

    EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit) << fehler;
    EXPECT_EQ(programm.exitCode(), s.status) << fehler;
    EXPECT_TRUE(ausgabe.starts_with(s.ausgabeBeginn)) << ausgabe;
    if (s.ausgabeBeginn.empty()) {
        EXPECT_EQ(ausgabe, "");
    }
    if (s.fehlerBeginn.empty()) {
        EXPECT_EQ(fehler, "");
    } else {
        EXPECT_TRUE(fehler.starts_with(s.fehlerBeginn)) << fehler;
        EXPECT_NE(fehler.find(s.fehlerEnthaelt), std::string::npos) << fehler;
        if (!s.fehlerOhne.empty()) {
            EXPECT_EQ(fehler.find(s.fehlerOhne), std::string::npos) << fehler;
        }
        EXPECT_TRUE(fehler.ends_with('\n')) << fehler;
        EXPECT_EQ(fehler.find('\n'), fehler.size() - 1) << "more than one line: " << fehler;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, Programmstart,
    ::testing::Values(
        Start{"Hilfe", {"--help"}, {}, 0, "Usage: oktaquad [--help | --version]\n", "", ""},
        Start{"Version", {"--version"}, {}, 0, "oktaquad " OKTAQUAD_VERSION "\n", "", ""},
        // Qt's own options are refused, not handed on: with -platform offscreen the game would
        // run on with no window to see.
        Start{"QtPlattform", {"-platform", "offscreen"}, {}, 2, "", Aufrufzeile, ""},
        Start{"QtStil", {"-stylesheet", "x.qss"}, {}, 2, "", Aufrufzeile, ""},
        Start{"QtRichtung", {"-reverse"}, {}, 2, "", Aufrufzeile, ""},
        Start{"QtGeometrie", {"-qwindowgeometry", "100x100+0+0"}, {}, 2, "", Aufrufzeile, ""},
        Start{"HilfeUndVersion", {"--help", "--version"}, {}, 2, "", Aufrufzeile, ""},
        Start{"Unbekannt", {"-h"}, {}, 2, "", Aufrufzeile, ""},
        // No display to open a window on.
        Start{"OhneDisplay", {}, {}, 1, "", "oktaquad: ", "DISPLAY is not set"},
        Start{"LeeresDisplay", {}, {{"DISPLAY", ""}}, 1, "", "oktaquad: ", "DISPLAY is not set"},
        Start{"XcbOhneDisplay",
              {},
              {{"QT_QPA_PLATFORM", "xcb"}},
              1,
              "",
              "oktaquad: ",
              "DISPLAY is not set"},
        Start{"UnerreichbaresDisplay", {}, {{"DISPLAY", ":32123"}}, 1, "", "oktaquad: ", ":32123"},
        // A display is named, so a desktop session may run: DISPLAY is what to look at.
        Start{"UnerreichbaresDisplayOhneSitzungsrat",
              {},
              {{"DISPLAY", ":32123"}},
              1,
              "",
              "oktaquad: cannot open a window: ",
              "check that DISPLAY (\":32123\")",
              "desktop session"},
        // Beside a Wayland compositor the X11 platform is chosen, so DISPLAY is what failed;
        // the line gives the reasons of every platform Qt tried, and Wayland is not one.
        Start{"XWaylandUnerreichbar",
              {},
              {{"WAYLAND_DISPLAY", "oktaquad-kein-wayland"},
               {"XDG_SESSION_TYPE", "wayland"},
               {"DISPLAY", ":32123"}},
              1,
              "",
              "oktaquad: ",
              ":32123",
              "wayland"},
        // Qt still reads its variables: a platform that does not exist is named in the line.
        Start{"UnbekannteQtPlattform",
              {},
              {{"QT_QPA_PLATFORM", "bogus"}},
              1,
              "",
              "oktaquad: ",
              "QT_QPA_PLATFORM (\"bogus\")"},
        // The X11 plugin is found, but a library it needs is an empty one: Qt's words say the
        // plugin did not load, and the display is not what to look at.
        Start{"PluginLaedtNicht",
              {},
              {{"LD_LIBRARY_PATH", OKTAQUAD_LEERE_XCB_QPA}, {"DISPLAY", ":32123"}},
              1,
              "",
              "oktaquad: cannot open a window: ",
              "Could not load the Qt platform plugin \"xcb\"",
              "DISPLAY"}),
    [](const ::testing::TestParamInfo<Start>& i) { return std::string(i.param.name); });

// --help and --version whose output cannot be written: the standard tools' "write error" and a
// status that says so, whether the disk is full or the output closed.
struct Schreibfehler {
    const char* name;
    const char* option;
    const char* umleitung; // of standard output, in the shell
};

void PrintTo(const Schreibfehler& s, std::ostream* os) {
    *os << s.name;
}

class Ausgabe : public ::testing::TestWithParam<Schreibfehler> {};

TEST_P(Ausgabe, SchreibfehlerEndetMitFehlerstatus) {
    const Schreibfehler& s = GetParam();
    QProcess programm;
    programm.start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("exec \"$0\" \"$1\" ") + QString::fromLatin1(s.umleitung),
                    QStringLiteral(OKTAQUAD_PROGRAMM), QString::fromLatin1(s.option)});
    ASSERT_TRUE(programm.waitForStarted(15000)) << programm.errorString().toStdString();
    ASSERT_TRUE(programm.waitForFinished(15000)) << "the program did not end by itself";
    const std::string fehler = programm.readAllStandardError().toStdString();

    EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programm.exitCode(), 1) << fehler;
    EXPECT_TRUE(fehler.starts_with("oktaquad: write error")) << fehler;
    EXPECT_EQ(fehler.find('\n'), fehler.size() - 1) << "not one line: " << fehler;
}

INSTANTIATE_TEST_SUITE_P(Optionen, Ausgabe,
                         ::testing::Values(Schreibfehler{"HilfeVoll", "--help", ">/dev/full"},
                                           Schreibfehler{"HilfeGeschlossen", "--help", ">&-"},
                                           Schreibfehler{"VersionVoll", "--version", ">/dev/full"},
                                           Schreibfehler{"VersionGeschlossen", "--version", ">&-"}),
                         [](const ::testing::TestParamInfo<Schreibfehler>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
