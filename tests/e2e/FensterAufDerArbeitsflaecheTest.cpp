// The program on a desktop: titles, dialogs kept with the main window, placement with the frame
// and on the screen, all read back from the X server while xdotool plays.
#include "Testausgabe.h"
#include "XServer.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using xserver::xdotool;

QString zahl(int n) {
    return QString::number(n);
}

std::string text(const QRect& r) {
    return '(' + std::to_string(r.x()) + ',' + std::to_string(r.y()) + ' ' +
           std::to_string(r.width()) + 'x' + std::to_string(r.height()) + ')';
}

// Places in the windows' client areas, as the layout puts them.
constexpr QPoint NeuesSpielKnopf{41, 21};
constexpr QPoint InfoKnopf{283, 21};
constexpr QPoint BrettMitte{151, 191};
// In the new-game dialog: the items of the size group, one above the other, and OK.
constexpr QPoint Groesse18{40, 49};
constexpr QPoint Groesse24{40, 68};
constexpr QPoint OkKnopf{56, 107};
constexpr QPoint AbbrechenKnopf{168, 107};

constexpr QSize Zehn{302, 342};
constexpr QSize Achtzehn{478, 518};
constexpr QSize Vierundzwanzig{610, 650};

// The program started as a player starts it, and its main window.
class Arbeitsflaeche : public ::testing::Test {
  protected:
    void SetUp() override {
        programm_.setProcessChannelMode(QProcess::ForwardedChannels);
        programm_.start(QStringLiteral(OKTAQUAD_PROGRAMM), {});
        ASSERT_TRUE(programm_.waitForStarted(xserver::Wartezeit))
            << programm_.errorString().toStdString();
        ASSERT_TRUE(xserver::warteBis([&] {
            const std::vector<quint32> f = gezeigte();
            haupt_ = f.size() == 1 ? f.front() : 0;
            return haupt_ != 0 || programm_.state() == QProcess::NotRunning;
        })) << "the program showed no window";
        ASSERT_NE(haupt_, 0u) << "the program ended, exit code " << programm_.exitCode();
        // Placed and drawn: the size is the start-up game's.
        ASSERT_TRUE(xserver::warteBis([&] { return xserver::innen(haupt_).size() == Zehn; }));
    }

    void TearDown() override {
        if (programm_.state() != QProcess::NotRunning) {
            programm_.kill();
            programm_.waitForFinished(xserver::Wartezeit);
        }
    }

    // The program's windows that the X server shows.
    std::vector<quint32> gezeigte() const {
        QString ausgabe;
        std::vector<quint32> f;
        if (xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--pid"), QString::number(programm_.processId())},
                    &ausgabe)) {
            for (const QString& z : ausgabe.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                f.push_back(z.toUInt());
            }
        }
        return f;
    }

    // A click at a place of a window's client area, as the X server sees it.
    static ::testing::AssertionResult klicke(quint32 fenster, QPoint stelle, int knopf = 1) {
        const QRect r = xserver::innen(fenster);
        if (r.isEmpty()) {
            return ::testing::AssertionFailure() << "no window " << fenster;
        }
        const QPoint p = r.topLeft() + stelle;
        // No --sync: it would wait forever when the pointer is already there. The server
        // handles the move before the press anyway.
        QString fehler;
        if (!xdotool({QStringLiteral("mousemove"), zahl(p.x()), zahl(p.y()),
                      QStringLiteral("click"), zahl(knopf)},
                     nullptr, &fehler)) {
            return ::testing::AssertionFailure() << fehler.toStdString();
        }
        return ::testing::AssertionSuccess();
    }

    // Clicks a button of the main window and waits for the dialog it opens.
    ::testing::AssertionResult oeffne(QPoint knopf, quint32& dialog) {
        if (auto k = klicke(haupt_, knopf); !k) {
            return k;
        }
        dialog = 0;
        xserver::warteBis([&] {
            for (quint32 f : gezeigte()) {
                if (f != haupt_) {
                    dialog = f;
                }
            }
            return dialog != 0;
        });
        if (dialog == 0) {
            return ::testing::AssertionFailure() << "no dialog appeared";
        }
        return ::testing::AssertionSuccess();
    }

    static ::testing::AssertionResult warteSichtbar(quint32 fenster, bool sichtbar) {
        if (xserver::warteBis([&] { return xserver::sichtbar(fenster) == sichtbar; })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "window " << fenster << (sichtbar ? " not shown" : " still shown");
    }

    // A new game of the given size chosen in the dialog; waits until the window has its size.
    ::testing::AssertionResult neuesSpiel(QPoint groesse, QSize client) {
        quint32 dialog = 0;
        if (auto o = oeffne(NeuesSpielKnopf, dialog); !o) {
            return o;
        }
        if (auto k = klicke(dialog, groesse); !k) {
            return k;
        }
        if (auto k = klicke(dialog, OkKnopf); !k) {
            return k;
        }
        if (!xserver::warteBis([&] { return xserver::innen(haupt_).size() == client; })) {
            return ::testing::AssertionFailure()
                   << "the window is " << text(xserver::innen(haupt_)) << " after the new game";
        }
        return warteSichtbar(dialog, false);
    }

    QProcess programm_;
    quint32 haupt_ = 0;
};

TEST_F(Arbeitsflaeche, HauptfensterTraegtGenauSeinenTitel) {
    EXPECT_EQ(xserver::text(haupt_, "_NET_WM_NAME"), QStringLiteral("Oktaquad"));
    EXPECT_EQ(xserver::text(haupt_, "WM_NAME"), QStringLiteral("Oktaquad"));
}

// The Motif hints' bits for what the window manager may do and what the frame shows.
constexpr quint32 MotifFunktionen = 1, MotifVerzierungen = 2;
constexpr quint32 FnVerschieben = 4, FnMinimieren = 8, FnMaximieren = 16, FnSchliessen = 32;
constexpr quint32 VzGriffe = 4, VzTitel = 8, VzMenue = 16, VzMinimieren = 32, VzMaximieren = 64;

// The main window keeps its minimise and maximise buttons beside the dialogs' close button alone.
TEST_F(Arbeitsflaeche, HauptfensterBehaeltMinimierenUndMaximieren) {
    const std::vector<quint32> motif = xserver::werte(haupt_, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u) << "no _MOTIF_WM_HINTS";
    constexpr quint32 Funktionen = FnMinimieren | FnMaximieren | FnSchliessen;
    EXPECT_EQ(motif[1] & Funktionen, Funktionen) << "functions " << motif[1];
    if (xserver::fensterverwalter()) {
        EXPECT_TRUE(xserver::warteBis([&] {
            return xserver::atome(haupt_, "_NET_WM_ALLOWED_ACTIONS")
                .contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE"));
        })) << xserver::atome(haupt_, "_NET_WM_ALLOWED_ACTIONS")
                   .join(QLatin1Char(' '))
                   .toStdString();
    }
}

// The two dialogs, each opened by its button of the main window.
struct Dialogfall {
    const char* name;
    QPoint knopf;
    const char* titel;
    QSize groesse;
};

void PrintTo(const Dialogfall& d, std::ostream* os) {
    *os << d.name;
}

class Dialoge : public Arbeitsflaeche, public ::testing::WithParamInterface<Dialogfall> {};

TEST_P(Dialoge, TitelGehoertZumHauptfensterUndStehtMittigMitRahmen) {
    const Dialogfall& d = GetParam();
    quint32 dialog = 0;
    ASSERT_TRUE(oeffne(d.knopf, dialog));
    ASSERT_TRUE(warteSichtbar(dialog, true));

    EXPECT_EQ(xserver::text(dialog, "_NET_WM_NAME"), QString::fromUtf8(d.titel));
    EXPECT_EQ(xserver::text(dialog, "WM_NAME"), QString::fromUtf8(d.titel));
    EXPECT_EQ(xserver::transientFuer(dialog), haupt_) << "main window " << haupt_;

    // The whole dialog, frame included, in the middle of the screen; the frame comes from the
    // window manager (none without one).
    const QRect innen = xserver::innen(dialog);
    ASSERT_EQ(innen.size(), d.groesse);
    const QMargins m = xserver::rahmen(dialog);
    EXPECT_EQ(xserver::fensterverwalter(), !m.isNull()) << "a window manager frames the dialog";
    const QRect aussen = innen.marginsAdded(m);
    const QSize b = xserver::bildschirm();
    EXPECT_EQ(aussen.topLeft(),
              QPoint((b.width() - aussen.width()) / 2, (b.height() - aussen.height()) / 2))
        << "inside " << text(innen) << ", frame " << m.left() << ',' << m.top() << ',' << m.right()
        << ',' << m.bottom();

    // Closed by the window manager's close request and opened again: the same place.
    QString fehler;
    ASSERT_TRUE(xserver::bitteSchliessen(dialog, fehler)) << fehler.toStdString();
    ASSERT_TRUE(warteSichtbar(dialog, false));
    quint32 wieder = 0;
    ASSERT_TRUE(oeffne(d.knopf, wieder));
    ASSERT_TRUE(warteSichtbar(wieder, true));
    EXPECT_EQ(text(xserver::innen(wieder)), text(innen));
    ASSERT_TRUE(xserver::bitteSchliessen(wieder, fehler)) << fehler.toStdString();
    ASSERT_TRUE(warteSichtbar(wieder, false));
}

// Another client destroys the shown dialog's window, as newer xdotool's windowclose does: the
// dialog ends as a close by its title bar would end it, the game goes on, the dialog opens again
// in its place, and the main window's title bar still ends the program.
TEST_P(Dialoge, VonAussenZerstoertEndetWieGeschlossen) {
    const Dialogfall& d = GetParam();
    quint32 dialog = 0;
    ASSERT_TRUE(oeffne(d.knopf, dialog));
    ASSERT_TRUE(warteSichtbar(dialog, true));
    const QRect innen = xserver::innen(dialog);
    ASSERT_TRUE(xserver::zerstoere(dialog));
    ASSERT_TRUE(xserver::warteBis([&] { return xserver::innen(dialog).isEmpty(); }));

    // A flag on the board's cell (5, 5), which the X server shows.
    const QImage vorher = xserver::bild(haupt_);
    ASSERT_TRUE(klicke(haupt_, QPoint(30 + 5 * 22, 70 + 5 * 22), 3));
    EXPECT_TRUE(xserver::warteBis([&] { return xserver::bild(haupt_) != vorher; }))
        << "the main window took no click";

    quint32 wieder = 0;
    ASSERT_TRUE(oeffne(d.knopf, wieder));
    ASSERT_TRUE(warteSichtbar(wieder, true));
    EXPECT_EQ(text(xserver::innen(wieder)), text(innen));
    QString fehler;
    ASSERT_TRUE(xserver::bitteSchliessen(wieder, fehler)) << fehler.toStdString();
    ASSERT_TRUE(warteSichtbar(wieder, false));

    ASSERT_TRUE(xserver::bitteSchliessen(haupt_, fehler)) << fehler.toStdString();
    ASSERT_TRUE(programm_.waitForFinished(xserver::Wartezeit)) << "the program did not end";
    EXPECT_EQ(programm_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programm_.exitCode(), 0);
}

TEST_P(Dialoge, TitelleisteTraegtNurDenSchliessknopf) {
    quint32 dialog = 0;
    ASSERT_TRUE(oeffne(GetParam().knopf, dialog));
    ASSERT_TRUE(warteSichtbar(dialog, true));

    const std::vector<quint32> motif = xserver::werte(dialog, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u) << "no _MOTIF_WM_HINTS";
    EXPECT_EQ(motif[0] & (MotifFunktionen | MotifVerzierungen),
              MotifFunktionen | MotifVerzierungen);
    EXPECT_EQ(motif[1], FnVerschieben | FnSchliessen) << "functions " << motif[1];
    EXPECT_EQ(motif[2] & (VzGriffe | VzMenue | VzMinimieren | VzMaximieren), 0u)
        << "decorations " << motif[2];
    EXPECT_NE(motif[2] & VzTitel, 0u) << "decorations " << motif[2];

    if (xserver::fensterverwalter()) {
        // What the window manager offers, as it tells pagers and task bars.
        QStringList erlaubt;
        ASSERT_TRUE(xserver::warteBis([&] {
            erlaubt = xserver::atome(dialog, "_NET_WM_ALLOWED_ACTIONS");
            return erlaubt.contains(QStringLiteral("_NET_WM_ACTION_CLOSE"));
        })) << erlaubt.join(QLatin1Char(' ')).toStdString();
        for (const char* verboten : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                     "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
            EXPECT_FALSE(erlaubt.contains(QString::fromLatin1(verboten)))
                << verboten << " in " << erlaubt.join(QLatin1Char(' ')).toStdString();
        }
    }
    QString fehler;
    ASSERT_TRUE(xserver::bitteSchliessen(dialog, fehler)) << fehler.toStdString();
    ASSERT_TRUE(warteSichtbar(dialog, false));
}

INSTANTIATE_TEST_SUITE_P(
    Fenster, Dialoge,
    ::testing::Values(Dialogfall{"NeuesSpiel", NeuesSpielKnopf, "Neues Spiel", {224, 127}},
                      Dialogfall{"Info", InfoKnopf, "Info", {280, 178}}),
    [](const ::testing::TestParamInfo<Dialogfall>& i) { return std::string(i.param.name); });

// How the new-game dialog gets out of the player's sight, and how the player then reaches for
// the main window, which ignores everything while the dialog is open.
enum class Weg { Minimiert, Abgebildet };
enum class Griff { Klick, Schliessen };

struct Verborgen {
    const char* name;
    Weg weg;
    Griff griff;
};

void PrintTo(const Verborgen& v, std::ostream* os) {
    *os << v.name;
}

class VerborgenerDialog : public Arbeitsflaeche, public ::testing::WithParamInterface<Verborgen> {};

TEST_P(VerborgenerDialog, KommtZurueckWennDasHauptfensterGebrauchtWird) {
    const Verborgen& v = GetParam();
    if (v.weg == Weg::Minimiert && !xserver::fensterverwalter()) {
        GTEST_SKIP() << "minimising needs a window manager";
    }
    quint32 dialog = 0;
    ASSERT_TRUE(oeffne(NeuesSpielKnopf, dialog));
    ASSERT_TRUE(warteSichtbar(dialog, true));
    const QRect platz = xserver::innen(dialog);

    QString fehler;
    if (v.weg == Weg::Minimiert) {
        ASSERT_TRUE(xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"),
                             zahl(static_cast<int>(dialog))},
                            nullptr, &fehler))
            << fehler.toStdString();
        // A window manager may minimise the main window along with its dialog (openbox
        // does); the player then brings it back from the task bar, as xdotool does here. Not
        // --sync: the manager may rightly hand the activation on to the modal dialog.
        ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), zahl(static_cast<int>(haupt_))},
                            nullptr, &fehler))
            << fehler.toStdString();
    } else {
        // Unmapped by another client, as a misbehaving pager or script may do.
        ASSERT_TRUE(xdotool({QStringLiteral("windowunmap"), QStringLiteral("--sync"),
                             zahl(static_cast<int>(dialog))},
                            nullptr, &fehler))
            << fehler.toStdString();
    }
    // The player reaches for the main window once the window manager has done its part.
    if (xserver::fensterverwalter()) {
        ASSERT_TRUE(xserver::fensterverwalterFertig()) << "the window manager did not answer";
    }
    ASSERT_TRUE(warteSichtbar(haupt_, true));
    if (v.griff == Griff::Klick) {
        ASSERT_TRUE(klicke(haupt_, BrettMitte));
    } else {
        ASSERT_TRUE(xserver::bitteSchliessen(haupt_, fehler)) << fehler.toStdString();
    }

    ASSERT_TRUE(warteSichtbar(dialog, true));
    EXPECT_EQ(text(xserver::innen(dialog)), text(platz)) << "back in its place";
    ASSERT_EQ(programm_.state(), QProcess::Running);
    // Answering it works: an 18 x 18 game.
    ASSERT_TRUE(klicke(dialog, Groesse18));
    ASSERT_TRUE(klicke(dialog, OkKnopf));
    EXPECT_TRUE(warteSichtbar(dialog, false));
    EXPECT_TRUE(xserver::warteBis([&] { return xserver::innen(haupt_).size() == Achtzehn; }))
        << "the main window is " << text(xserver::innen(haupt_));
}

INSTANTIATE_TEST_SUITE_P(
    Wege, VerborgenerDialog,
    ::testing::Values(Verborgen{"MinimiertDannKlick", Weg::Minimiert, Griff::Klick},
                      Verborgen{"AbgebildetDannKlick", Weg::Abgebildet, Griff::Klick},
                      Verborgen{"AbgebildetDannSchliessen", Weg::Abgebildet, Griff::Schliessen}),
    [](const ::testing::TestParamInfo<Verborgen>& i) { return std::string(i.param.name); });

// Where the main window appears and where it goes when a 24 x 24 game grows it, worked out by
// hand for each screen the tests run on. The frame is openbox's in the theme its test
// configuration names.
struct Bildschirmfall {
    QSize bildschirm;
    bool verwalter;
    QMargins rahmen;   // left, top, right, bottom
    QPoint start;      // client area's top-left corner at start-up
    QPoint gewachsen;  // the same after the 24 x 24 game
    bool ganzSichtbar; // the 24 x 24 window fits the screen
};

const Bildschirmfall Bildschirmfaelle[] = {
    // Centred: ((1024 - 302) / 2, (768 - 342) / 2). Grown, the bottom would be at 863: moved up
    // to 768 - 650.
    {{1024, 768}, false, {}, {361, 213}, {361, 118}, true},
    // The frame 304 x 363 is centred at (360, 202); grown it is 612 x 671, moved up to y 97.
    {{1024, 768}, true, {1, 20, 1, 1}, {361, 222}, {361, 117}, true},
    {{1366, 768}, true, {1, 20, 1, 1}, {532, 222}, {532, 117}, true},
    // The frame at (488, 330) has room for 671 rows below it: nothing moves.
    {{1280, 1024}, true, {1, 20, 1, 1}, {489, 350}, {489, 350}, true},
    // Too low for the window: its frame starts at the top edge, not above it; grown, it is
    // also too wide where it stood, and moves left by the least distance.
    {{800, 300}, true, {1, 20, 1, 1}, {249, 20}, {189, 20}, false},
};

TEST_F(Arbeitsflaeche, HauptfensterStehtMittigUndBleibtAufDemBildschirm) {
    const QSize b = xserver::bildschirm();
    const bool verwalter = xserver::fensterverwalter();
    const Bildschirmfall* fall = nullptr;
    for (const Bildschirmfall& f : Bildschirmfaelle) {
        if (f.bildschirm == b && f.verwalter == verwalter) {
            fall = &f;
        }
    }
    ASSERT_NE(fall, nullptr) << "no expectation for a " << b.width() << 'x' << b.height()
                             << " screen " << (verwalter ? "with" : "without")
                             << " a window manager";

    ASSERT_TRUE(xserver::warteBis([&] { return xserver::rahmen(haupt_) == fall->rahmen; }))
        << "frame " << xserver::rahmen(haupt_).top() << " high at the top";
    EXPECT_EQ(xserver::innen(haupt_).topLeft(), fall->start) << text(xserver::innen(haupt_));

    ASSERT_TRUE(neuesSpiel(Groesse24, Vierundzwanzig));
    EXPECT_TRUE(
        xserver::warteBis([&] { return xserver::innen(haupt_).topLeft() == fall->gewachsen; }));
    // The program has handled everything of the new game once a dialog opened after it has
    // come and gone; only then is a late move ruled out.
    quint32 dialog = 0;
    ASSERT_TRUE(oeffne(NeuesSpielKnopf, dialog));
    ASSERT_TRUE(warteSichtbar(dialog, true));
    ASSERT_TRUE(klicke(dialog, AbbrechenKnopf));
    ASSERT_TRUE(warteSichtbar(dialog, false));
    const QRect innen = xserver::innen(haupt_);
    EXPECT_EQ(innen.topLeft(), fall->gewachsen) << text(innen);

    // What the player must reach, read back in screen coordinates: the title bar, the status
    // strip's buttons and, where the screen is large enough, the arrows and the whole board.
    const QRect schirm(QPoint(0, 0), b);
    struct Teil {
        const char* name;
        QRect rechteck;
    };
    std::vector<Teil> teile{
        {"frame's top-left corner",
         QRect(innen.topLeft() - QPoint(fall->rahmen.left(), fall->rahmen.top()), QSize(1, 1))},
        {"sbNeuesSpiel", QRect(1, 10, 81, 22).translated(innen.topLeft())},
        {"sbInfo", QRect(272, 10, 23, 22).translated(innen.topLeft())},
    };
    if (fall->ganzSichtbar) {
        teile.push_back({"whole window", innen.marginsAdded(fall->rahmen)});
        teile.push_back({"sb1", QRect(290, 40, 30, 30).translated(innen.topLeft())});
        teile.push_back({"sb4", QRect(290, 620, 30, 30).translated(innen.topLeft())});
        teile.push_back({"sb2", QRect(0, 330, 30, 30).translated(innen.topLeft())});
        teile.push_back({"sb3", QRect(580, 330, 30, 30).translated(innen.topLeft())});
        teile.push_back({"imFeld", QRect(30, 70, 550, 550).translated(innen.topLeft())});
    }
    for (const Teil& t : teile) {
        EXPECT_TRUE(schirm.contains(t.rechteck)) << t.name << ' ' << text(t.rechteck);
    }
}

// The screen changed with RANDR, as when a monitor is swapped or a laptop's lid closes: the
// new-game dialog keeps the place where it last closed unless part of it, frame included, would
// then be off the screen; then it moves the least distance that puts it wholly on the screen.
// A dialog left open while the screen changes ends wholly on the screen too.
struct Wechsel {
    const char* name;
    std::vector<QSize> schirme; // set in turn
    bool offen = false;         // while the dialog shows, else while it is closed
};

void PrintTo(const Wechsel& w, std::ostream* os) {
    *os << w.name;
}

// Where a window belongs on a screen: where it is if it fits wholly, else moved the least
// distance, to the left or top edge if it is larger than the screen.
QRect aufDemSchirm(QRect r, QSize schirm) {
    const auto strecke = [](int anfang, int laenge, int bereich) {
        return laenge >= bereich ? 0 : std::clamp(anfang, 0, bereich - laenge);
    };
    return {strecke(r.x(), r.width(), schirm.width()), strecke(r.y(), r.height(), schirm.height()),
            r.width(), r.height()};
}

class Bildschirmwechsel : public Arbeitsflaeche, public ::testing::WithParamInterface<Wechsel> {
  protected:
    void TearDown() override {
        EXPECT_TRUE(setzeBildschirm(Ausgang));
        Arbeitsflaeche::TearDown();
    }

    // The screen set to the given size through RANDR, as xrandr does it, and the window manager
    // done with it.
    static ::testing::AssertionResult setzeBildschirm(QSize groesse) {
        const QString name = zahl(groesse.width()) + QLatin1Char('x') + zahl(groesse.height());
        QProcess xrandr;
        // The mode may be there already from an earlier case; then these two fail harmlessly.
        xrandr.execute(QStringLiteral("xrandr"),
                       {QStringLiteral("--newmode"), name, QStringLiteral("0"),
                        zahl(groesse.width()), QStringLiteral("0"), QStringLiteral("0"),
                        QStringLiteral("0"), zahl(groesse.height()), QStringLiteral("0"),
                        QStringLiteral("0"), QStringLiteral("0")});
        xrandr.execute(QStringLiteral("xrandr"), {QStringLiteral("--addmode"), Ausgabe, name});
        const int status =
            QProcess::execute(QStringLiteral("xrandr"),
                              {QStringLiteral("--output"), Ausgabe, QStringLiteral("--mode"), name,
                               QStringLiteral("--fb"), name});
        if (status != 0) {
            return ::testing::AssertionFailure() << "xrandr exited with " << status;
        }
        if (!xserver::warteBis([&] { return xserver::bildschirm() == groesse; })) {
            return ::testing::AssertionFailure()
                   << "the screen did not become " << name.toStdString();
        }
        if (xserver::fensterverwalter() && !xserver::fensterverwalterFertig()) {
            return ::testing::AssertionFailure() << "the window manager did not answer";
        }
        return ::testing::AssertionSuccess();
    }

    // The new-game dialog opened and settled: the window manager has placed and framed it.
    ::testing::AssertionResult zeige(quint32& dialog) {
        if (auto o = oeffne(NeuesSpielKnopf, dialog); !o) {
            return o;
        }
        if (auto w = warteSichtbar(dialog, true); !w) {
            return w;
        }
        if (xserver::fensterverwalter() && !xserver::fensterverwalterFertig()) {
            return ::testing::AssertionFailure() << "the window manager did not answer";
        }
        return ::testing::AssertionSuccess();
    }

    static QRect aussen(quint32 dialog) {
        return xserver::innen(dialog).marginsAdded(xserver::rahmen(dialog));
    }

    // Closed as the window manager closes it.
    static ::testing::AssertionResult schliesse(quint32 dialog) {
        QString fehler;
        if (!xserver::bitteSchliessen(dialog, fehler)) {
            return ::testing::AssertionFailure() << fehler.toStdString();
        }
        return warteSichtbar(dialog, false);
    }

    // The dialog's frame while it shows, then closed.
    ::testing::AssertionResult zeigeUndSchliesse(QRect& rahmen) {
        quint32 dialog = 0;
        if (auto z = zeige(dialog); !z) {
            return z;
        }
        rahmen = aussen(dialog);
        return schliesse(dialog);
    }

    // The main window, shown all along, moves onto the screen as far as it fits; only then is
    // the place of its button known.
    void hauptfensterAufDemSchirm(QSize schirm) const {
        QRect haupt;
        EXPECT_TRUE(xserver::warteBis([&] {
            haupt = aussen(haupt_);
            return aufDemSchirm(haupt, schirm) == haupt;
        })) << "the main window at "
            << text(haupt);
    }

    // Xvfb's one output.
    static inline const QString Ausgabe = QStringLiteral("screen");
    static constexpr QSize Ausgang{1024, 768};
};

TEST_P(Bildschirmwechsel, DialogKommtGanzAufDenBildschirm) {
    ASSERT_EQ(xserver::bildschirm(), Ausgang) << "the screen mit-xvfb.sh sets up";
    const Wechsel& w = GetParam();
    QRect zuletzt;
    QSize schirm = Ausgang;
    QRect jetzt;
    if (w.offen) {
        quint32 dialog = 0;
        ASSERT_TRUE(zeige(dialog));
        zuletzt = aussen(dialog);
        for (const QSize& s : w.schirme) {
            ASSERT_TRUE(setzeBildschirm(s));
            schirm = s;
        }
        hauptfensterAufDemSchirm(schirm);
        // The window manager may first have moved it so that a part shows; the program then
        // moves it the rest of the way.
        EXPECT_TRUE(xserver::warteBis([&] {
            jetzt = aussen(dialog);
            return QRect(QPoint(0, 0), schirm).contains(jetzt);
        })) << "shown at "
            << text(zuletzt) << ", now at " << text(jetzt) << " on a " << schirm.width() << 'x'
            << schirm.height() << " screen";
        ASSERT_TRUE(schliesse(dialog));
    } else {
        ASSERT_TRUE(zeigeUndSchliesse(zuletzt));
        for (const QSize& s : w.schirme) {
            ASSERT_TRUE(setzeBildschirm(s));
            schirm = s;
        }
        hauptfensterAufDemSchirm(schirm);
        ASSERT_TRUE(zeigeUndSchliesse(jetzt));
        EXPECT_EQ(text(jetzt), text(aufDemSchirm(zuletzt, schirm)))
            << "closed last at " << text(zuletzt) << ", on a " << schirm.width() << 'x'
            << schirm.height() << " screen";
    }
    // Shown once more on the same screen: where it closed.
    QRect wieder;
    ASSERT_TRUE(zeigeUndSchliesse(wieder));
    EXPECT_EQ(text(wieder), text(jetzt));
}

INSTANTIATE_TEST_SUITE_P(
    Schirme, Bildschirmwechsel,
    ::testing::Values(Wechsel{"Kleiner", {{400, 300}}}, Wechsel{"Schmaler", {{600, 768}}},
                      Wechsel{"Niedriger", {{1024, 420}}},
                      Wechsel{"WinzigUndZurueck", {{100, 100}, {1024, 768}}},
                      Wechsel{"WinzigDannKleiner", {{100, 100}, {400, 300}}},
                      Wechsel{"OffenKleiner", {{600, 400}}, true},
                      Wechsel{"OffenSchmaler", {{600, 768}}, true},
                      Wechsel{"OffenNiedriger", {{1024, 420}}, true},
                      Wechsel{"OffenWinzigDannKleiner", {{100, 100}, {400, 300}}, true}),
    [](const ::testing::TestParamInfo<Wechsel>& i) { return std::string(i.param.name); });

// Qt may take a window's frame while the window manager is still framing it (the client at 0,0
// in its frame) and keep that for as long as the window lives. Here the X server reports no
// frame while the dialog moves, so Qt reads none; shown again after the screen shrank, the
// dialog still fits with its real frame.
// Its name puts it in the screen-change entry, the only one that may resize the screen.
class DialogNachBildschirmwechsel : public Bildschirmwechsel {};

TEST_F(DialogNachBildschirmwechsel, KommtMitDemEchtenRahmenInDieEcke) {
    quint32 dialog = 0;
    ASSERT_TRUE(zeige(dialog));
    const QMargins echt = xserver::rahmen(dialog);
    ASSERT_FALSE(echt.isNull()) << "openbox frames the dialog";
    ASSERT_TRUE(xserver::setze(dialog, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, {0, 0, 0, 0}));
    const QPoint ort(500, 400);
    xserver::verschiebe(dialog, ort);
    ASSERT_TRUE(xserver::warteBis([&] { return xserver::innen(dialog).topLeft() == ort; }));
    const QRect zuletzt = xserver::innen(dialog).marginsAdded(echt);
    ASSERT_TRUE(schliesse(dialog));
    // Too small for the dialog where it closed, by more than its frame.
    const QSize schirm(600, 500);
    ASSERT_TRUE(setzeBildschirm(schirm));
    hauptfensterAufDemSchirm(schirm);
    QRect jetzt;
    ASSERT_TRUE(zeigeUndSchliesse(jetzt));
    EXPECT_EQ(text(jetzt), text(aufDemSchirm(zuletzt, schirm)))
        << "closed last at " << text(zuletzt) << ", on a 600x500 screen";
}

} // namespace
