// The program binary itself in the X server: its window, where it appears, and closing it.
#include "Testausgabe.h"
#include "XServer.h"

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using xserver::xdotool;

// "KEY=value" lines of xdotool's --shell output.
QMap<QString, int> werte(const QString& ausgabe) {
    // Splits at the first equals sign: "WIDTH=302" has it at index 5, giving key WIDTH and value
    // 302. A repeated key keeps its last value, and text that is not a number becomes 0.
    QMap<QString, int> m;
    for (const QString& zeile : ausgabe.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        // Drops lines without an equals sign (index -1) and lines with an empty key (index 0).
        if (gleich > 0) {
            m.insert(zeile.left(gleich), zeile.mid(gleich + 1).toInt());
        }
    }
    return m;
}

// Starts the program and waits until it has mapped its window (its id in `fenster`).
void starteUndWarte(QProcess& programm, QString& fenster) {
    // `fenster` must come in empty, since the wait below ends as soon as it holds text. A failed
    // assertion here returns from this helper alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    programm.start(QStringLiteral(OKTAQUAD_PROGRAMM), {});
    ASSERT_TRUE(programm.waitForStarted(xserver::Wartezeit))
        << programm.errorString().toStdString();
    // The process id exists only once the start has succeeded, so it is read after that wait.
    const QString pid = QString::number(programm.processId());

    // Until the program has mapped a window, or has ended.
    ASSERT_TRUE(xserver::warteBis([&] {
        QString gefunden;
        if (xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--pid"), pid},
                    &gefunden)) {
            // Trimming takes off the final newline only at the ends: several windows stay one id
            // per line, which a caller can tell by the newline left inside.
            fenster = gefunden.trimmed();
        }
        return !fenster.isEmpty() || programm.state() == QProcess::NotRunning;
    })) << "the program showed no window";
    // The wait also succeeds when the program has ended, so this tells that case from a mapped
    // window and reports the exit code.
    ASSERT_EQ(programm.state(), QProcess::Running) << "exit code " << programm.exitCode();
}

TEST(Programm, ZeigtSeinFensterMittigUndEndetWennEsGeschlossenWird) {
    QString ausgabe;
    QString fehler;
    ASSERT_TRUE(xdotool({QStringLiteral("getdisplaygeometry")}, &ausgabe, &fehler))
        << fehler.toStdString();
    // The position expected further down is worked out for this screen size and holds for no
    // other.
    ASSERT_EQ(ausgabe.trimmed(), QStringLiteral("1024 768")) << "the screen mit-xvfb.sh sets up";

    QProcess programm;
    programm.setProcessChannelMode(QProcess::ForwardedChannels);
    QString fenster;
    ASSERT_NO_FATAL_FAILURE(starteUndWarte(programm, fenster));
    ASSERT_FALSE(fenster.contains(QLatin1Char('\n')))
        << "more than one window shown: " << fenster.toStdString();

    ASSERT_TRUE(xdotool({QStringLiteral("getwindowname"), fenster}, &ausgabe, &fehler))
        << fehler.toStdString();
    EXPECT_EQ(ausgabe.trimmed(), QStringLiteral("Oktaquad"));

    ASSERT_TRUE(xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), fenster},
                        &ausgabe, &fehler))
        << fehler.toStdString();
    // A key missing from the output reads as 0 below and so fails its expectation.
    const QMap<QString, int> g = werte(ausgabe);
    EXPECT_EQ(g.value(QStringLiteral("WIDTH")), 302);
    EXPECT_EQ(g.value(QStringLiteral("HEIGHT")), 342);
    // Centred: ((1024 - 302) / 2, (768 - 342) / 2).
    EXPECT_EQ(g.value(QStringLiteral("X")), 361);
    EXPECT_EQ(g.value(QStringLiteral("Y")), 213);

    // Checked before the close request, so that an earlier exit is not taken for an answer to it.
    ASSERT_EQ(programm.state(), QProcess::Running) << "the program ended by itself";
    ASSERT_TRUE(xserver::bitteSchliessen(fenster.toUInt(), fehler)) << fehler.toStdString();
    ASSERT_TRUE(programm.waitForFinished(xserver::Wartezeit)) << "still running after the close";
    // The exit code means something only after a normal exit, so a crash is told apart first.
    EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programm.exitCode(), 0);
}

// The program started with Qt's and the desktop's variables: the window it shows in the X server.
struct Umgebung {
    const char* name;
    std::vector<std::pair<const char*, const char*>> variablen;
    // Expected size in the X server's pixels, after any scaling: a factor of 2 turns 302 x 342
    // into 604 x 684.
    int breite;
    int hoehe;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `Umgebung`; failures then show the case's name.
void PrintTo(const Umgebung& u, std::ostream* os) {
    *os << u.name;
}

class InUmgebung : public ::testing::TestWithParam<Umgebung> {};

TEST_P(InUmgebung, ZeigtSeinFensterImXServer) {
    const Umgebung& u = GetParam();
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // An inherited platform choice would decide the outcome in place of the case's variables.
    // Removing it before the loop still lets a case set its own.
    umgebung.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const auto& [name, wert] : u.variablen) {
        umgebung.insert(QString::fromLatin1(name), QString::fromLatin1(wert));
    }
    QProcess programm;
    programm.setProcessChannelMode(QProcess::ForwardedChannels);
    // Takes effect at the start, so it has to come before `starteUndWarte`.
    programm.setProcessEnvironment(umgebung);
    QString fenster;
    ASSERT_NO_FATAL_FAILURE(starteUndWarte(programm, fenster));

    QString ausgabe;
    QString fehler;
    ASSERT_TRUE(xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), fenster},
                        &ausgabe, &fehler))
        << fehler.toStdString();
    const QMap<QString, int> g = werte(ausgabe);
    EXPECT_EQ(g.value(QStringLiteral("WIDTH")), u.breite);
    EXPECT_EQ(g.value(QStringLiteral("HEIGHT")), u.hoehe);

    ASSERT_TRUE(xserver::bitteSchliessen(fenster.toUInt(), fehler)) << fehler.toStdString();
    ASSERT_TRUE(programm.waitForFinished(xserver::Wartezeit)) << "still running after the close";
    EXPECT_EQ(programm.exitCode(), 0);
}

// The last argument makes each case's name the end of its test name, as in
// ZeigtSeinFensterImXServer/QtSkalierung, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Programm, InUmgebung,
    ::testing::Values(
        // A Wayland session with XWayland: the game runs on X11 though Qt would pick Wayland.
        Umgebung{"WaylandMitXWayland",
                 {{"WAYLAND_DISPLAY", "oktaquad-kein-wayland"}, {"XDG_SESSION_TYPE", "wayland"}},
                 302,
                 342},
        // Qt's variables still act on the program.
        Umgebung{"QtSkalierung", {{"QT_SCALE_FACTOR", "2"}}, 604, 684}),
    [](const ::testing::TestParamInfo<Umgebung>& i) { return std::string(i.param.name); });

} // namespace
