// The board's pointer holding and real multiple clicks, driven through the X server by xdotool.
#include "Hilfen.h"
#include "Orakel.h"
#include "Testausgabe.h"
#include "XServer.h"

#include "Anwendung.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "game/Spielfeld.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace game;
using testhilfe::Zelle;
using ui::MouseButton;

namespace {

// One call of the board's press or release handler, at a pixel of the board surface.
struct Aufruf {
    MouseButton knopf;
    QPoint pos;
    bool operator==(const Aufruf& o) const { return knopf == o.knopf && pos == o.pos; }
};

void PrintTo(const Aufruf& a, std::ostream* os) {
    const char* namen[] = {"Left", "Right", "Middle"};
    *os << namen[static_cast<int>(a.knopf)] << '(' << a.pos.x() << ',' << a.pos.y() << ')';
}

int xKnopf(MouseButton b) {
    switch (b) {
    case MouseButton::Left:
        return 1;
    case MouseButton::Middle:
        return 2;
    case MouseButton::Right:
        return 3;
    }
    return 0;
}

// Counts the presses, releases and double clicks the X server delivers to the main window,
// before Qt hands them on to a control: once the last expected release is counted and the
// event loop has returned, everything sent before it has been handled.
class Fensterzaehler : public QObject {
  public:
    int druecke = 0;
    int loese = 0;
    int doppelt = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            ++druecke;
            break;
        case QEvent::MouseButtonRelease:
            ++loese;
            break;
        case QEvent::MouseButtonDblClick:
            ++doppelt;
            break;
        default:
            break;
        }
        return false;
    }
};

// The pixel of the board surface at the centre of screen cell (s, t).
constexpr QPoint mitte(int s, int t) {
    return {s * Rasterweite, t * Rasterweite};
}

// The rules' state right after the board's release handler returned.
struct Stand {
    std::set<Zelle> aufgedeckt;
    std::set<Zelle> markiert;
    int restMinen;
    bool operator==(const Stand& o) const {
        return aufgedeckt == o.aufgedeckt && markiert == o.markiert && restMinen == o.restMinen;
    }
};

void PrintTo(const Stand& s, std::ostream* os) {
    *os << "{revealed " << ::testing::PrintToString(s.aufgedeckt) << ", flagged "
        << ::testing::PrintToString(s.markiert) << ", RestMinen " << s.restMinen << '}';
}

Stand jetzt() {
    return {testhilfe::aufgedeckteZellen(), testhilfe::zellenMit(&TFeld::Markiert), RestMinen};
}

QString minen(int n) {
    return QStringLiteral("Minen: %1").arg(n);
}

// The main window as the program shows it, on a game started by the new-game command; the
// board's handlers are recorded on their way in.
class Brett : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!Form1) {
            erzeugeFenster();
            Form1->show();
        }
    }

    void SetUp() override {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1, xserver::Wartezeit));
        // xdotool speaks device pixels, the board's handlers logical ones.
        ASSERT_EQ(Form1->devicePixelRatio(), 1.0);

        Form1->windowHandle()->installEventFilter(&zaehler_);
        ui::Image* feld = Form1->imFeld;
        alterDruck_ = feld->onMouseDown;
        alterLoslass_ = feld->onMouseUp;
        feld->onMouseDown = [this](QObject* s, MouseButton b, Qt::KeyboardModifiers m, int x,
                                   int y) {
            druecke_.push_back({b, {x, y}});
            alterDruck_(s, b, m, x, y);
        };
        feld->onMouseUp = [this](QObject* s, MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
            loese_.push_back({b, {x, y}});
            alterLoslass_(s, b, m, x, y);
            nachLoslassen_.push_back(jetzt());
        };
    }

    void TearDown() override {
        if (alterDruck_) {
            Form1->imFeld->onMouseDown = alterDruck_;
            Form1->imFeld->onMouseUp = alterLoslass_;
        }
        if (Form1->windowHandle()) {
            Form1->windowHandle()->removeEventFilter(&zaehler_);
        }
    }

    // A 10 x 10 game with mines exactly on the given cells, started by the new-game command and
    // scrolled by (vx, vy) with the arrow buttons.
    static void starte(const std::vector<Zelle>& minenZellen, int vx = 0, int vy = 0) {
        MausGedrueckt = false; // a press left open by an earlier test
        testhilfe::neuesSpielMitMinen(10, minenZellen);
        for (int k = 0; k < vx; ++k) {
            Form1->sb2->click();
        }
        for (int k = 0; k < vy; ++k) {
            Form1->sb1->click();
        }
        QCoreApplication::processEvents();
    }

    // xdotool moving the pointer onto a pixel of the board surface, which may lie far outside
    // it but must be on the screen.
    static QStringList gehe(QPoint feldpixel) {
        const QPoint g = Form1->imFeld->mapToGlobal(feldpixel);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(g))
            << "board pixel (" << feldpixel.x() << ',' << feldpixel.y() << ") is off the screen";
        return {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(g.x()),
                QString::number(g.y())};
    }

    static QStringList runter(MouseButton b) {
        return {QStringLiteral("mousedown"), QString::number(xKnopf(b))};
    }

    static QStringList hoch(MouseButton b) {
        return {QStringLiteral("mouseup"), QString::number(xKnopf(b))};
    }

    // Sends the input and waits until the window has received the given number of releases.
    ::testing::AssertionResult fahre(const QStringList& befehle, int loslassen) {
        QString fehler;
        if (!xserver::xdotool(befehle, nullptr, &fehler)) {
            return ::testing::AssertionFailure() << fehler.toStdString();
        }
        if (!xserver::warteBis([&] { return zaehler_.loese >= loslassen; })) {
            return ::testing::AssertionFailure() << "the window received " << zaehler_.loese
                                                 << " of " << loslassen << " releases";
        }
        return ::testing::AssertionSuccess();
    }

    // Whether the board has let the pointer go, as a player finds out: a right click on the
    // window's margin beside the board, at the centre of a screen cell, reaches the board only
    // while the board holds the pointer.
    ::testing::AssertionResult haeltDenZeigerNicht() {
        constexpr QPoint neben{-22, 22};
        const std::size_t druecke = druecke_.size();
        const std::size_t loese = loese_.size();
        const Stand vorher = jetzt();
        QStringList befehle;
        // xdotool waits forever for a move to where the pointer already is.
        if (Form1->imFeld->mapFromGlobal(QCursor::pos()) != neben) {
            befehle += gehe(neben);
        }
        befehle += runter(MouseButton::Right) + hoch(MouseButton::Right);
        const ::testing::AssertionResult gefahren = fahre(befehle, zaehler_.loese + 1);
        if (!gefahren) {
            return gefahren;
        }
        if (druecke_.size() != druecke || loese_.size() != loese || !(jetzt() == vorher)) {
            return ::testing::AssertionFailure()
                   << "the board still holds the pointer: a right click beside it reached it";
        }
        return ::testing::AssertionSuccess();
    }

    Fensterzaehler zaehler_;
    std::vector<Aufruf> druecke_;
    std::vector<Aufruf> loese_;
    std::vector<Stand> nachLoslassen_; // one entry per release handled

  private:
    ui::MouseHandler alterDruck_;
    ui::MouseHandler alterLoslass_;
};

// A left press on a cell, the pointer taken off the board and released there.
struct Freigabe {
    const char* name;
    int vx;
    int vy;
    QPoint druck;    // board surface pixel of the press
    QPoint los;      // board surface pixel of the release
    Zelle gedrueckt; // the board cell under the press
    Zelle ziel;      // the board cell the release means
    Zelle mine;      // a neighbour of ziel, so that revealing it opens nothing more
};

void PrintTo(const Freigabe& f, std::ostream* os) {
    *os << f.name;
}

class LinkerDruck : public Brett {};
class LinkerDruckLoslassen : public LinkerDruck, public ::testing::WithParamInterface<Freigabe> {};

// The expected cells are worked out by hand from the screen positions: a release at screen
// column s means board column ((s - 1 - VersatzX) mod 10) + 1, likewise for rows.
const Freigabe Freigaben[] = {
    // x -44: screen column -2, left of the window (imFeld starts 30 pixels into it).
    {"LinksAusserhalbDesFensters", 0, 0, mitte(1, 3), {-44, 66}, {1, 3}, {8, 3}, {7, 3}},
    // x -22: screen column -1, on the window's margin left of the board.
    {"AufDemFensterrandLinks", 0, 0, mitte(2, 2), {-22, 44}, {2, 2}, {9, 2}, {8, 2}},
    // 9 pixels off the centre of screen cell (-2, 4): the edge of the tolerance.
    {"AmRandDerToleranz", 0, 0, mitte(2, 4), {-53, 97}, {2, 4}, {8, 4}, {7, 4}},
    // Screen column -11 is more than a whole board away; VersatzX 3 shifts it further.
    {"MehrAlsEinBrettWeitMitVersatz", 3, 0, mitte(1, 5), {-237, 106}, {8, 5}, {6, 5}, {5, 5}},
    // Screen row -4, above the window, with VersatzY 2.
    {"OberhalbDesFenstersMitVersatz", 0, 2, mitte(4, 1), {88, -88}, {4, 9}, {4, 4}, {3, 4}},
    // Screen column 14, right of the window.
    {"RechtsAusserhalbDesFensters", 0, 0, mitte(5, 5), {308, 264}, {5, 5}, {4, 2}, {3, 2}},
};

TEST_P(LinkerDruckLoslassen, LoslassenAusserhalbDesBrettsDecktDieUmgebrocheneZelleAuf) {
    const Freigabe& f = GetParam();
    starte({f.mine}, f.vx, f.vy);

    ASSERT_TRUE(fahre(
        gehe(f.druck) + runter(MouseButton::Left) + gehe(f.los) + hoch(MouseButton::Left), 1));

    EXPECT_EQ(druecke_, (std::vector<Aufruf>{{MouseButton::Left, f.druck}}));
    EXPECT_EQ(loese_, (std::vector<Aufruf>{{MouseButton::Left, f.los}}));
    EXPECT_EQ(testhilfe::aufgedeckteZellen(), std::set<Zelle>{f.ziel});
    EXPECT_FALSE(Spielfeld(f.gedrueckt.first, f.gedrueckt.second).Aufgedeckt);
    EXPECT_TRUE(testhilfe::zellenMit(&TFeld::Markiert).empty());
    EXPECT_TRUE(SpielLaeuft);
    EXPECT_FALSE(MausGedrueckt);
    EXPECT_TRUE(haeltDenZeigerNicht());
    EXPECT_EQ(Form1->laGebiet->caption(), QStringLiteral("Gesäubert: 1%"));
    EXPECT_EQ(Form1->laBomben->caption(), minen(1));
    EXPECT_EQ(Form1->sbNeuesSpiel->caption(), QStringLiteral("[Neues Spiel]"));
}

INSTANTIATE_TEST_SUITE_P(Freigaben, LinkerDruckLoslassen, ::testing::ValuesIn(Freigaben),
                         [](const ::testing::TestParamInfo<Freigabe>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(LinkerDruck, LoslassenAusserhalbDerToleranzErreichtDasBrettOhneZug) {
    starte({{7, 3}});

    // 10 pixels left of the centre of screen cell (-2, 3), outside the window.
    ASSERT_TRUE(fahre(gehe(mitte(6, 3)) + runter(MouseButton::Left) + gehe({-54, 66}) +
                          hoch(MouseButton::Left),
                      1));

    EXPECT_EQ(loese_, (std::vector<Aufruf>{{MouseButton::Left, {-54, 66}}}));
    EXPECT_TRUE(testhilfe::aufgedeckteZellen().empty());
    EXPECT_TRUE(testhilfe::zellenMit(&TFeld::Markiert).empty());
    EXPECT_FALSE(MausGedrueckt) << "the release reached the board and ends the press";
    EXPECT_TRUE(haeltDenZeigerNicht());
    EXPECT_EQ(RestMinen, 1);
}

TEST_F(LinkerDruck, AndereKnoepfeErreichenDasBrettAuchAusserhalbDesFensters) {
    starte({{7, 3}, {1, 1}});

    // Left down on the board; right pressed and released outside the window on screen cell
    // (-2, 3), i.e. board cell (8, 3), then left released there too.
    ASSERT_TRUE(fahre(gehe(mitte(3, 6)) + runter(MouseButton::Left) + gehe({-44, 66}) +
                          runter(MouseButton::Right) + hoch(MouseButton::Right) +
                          hoch(MouseButton::Left),
                      2));

    EXPECT_EQ(druecke_, (std::vector<Aufruf>{{MouseButton::Left, mitte(3, 6)},
                                             {MouseButton::Right, {-44, 66}}}));
    EXPECT_EQ(loese_, (std::vector<Aufruf>{{MouseButton::Right, {-44, 66}},
                                           {MouseButton::Left, {-44, 66}}}));
    // The right release made the move; the left one then found no press pending.
    const Stand markiert{{}, {{8, 3}}, 1};
    EXPECT_EQ(nachLoslassen_, (std::vector<Stand>{markiert, markiert}));
    EXPECT_EQ(Form1->laBomben->caption(), minen(1));
    EXPECT_FALSE(MausGedrueckt);
    EXPECT_TRUE(haeltDenZeigerNicht());
}

// A right or middle press on a cell, released somewhere off the board. Each release spot is
// within the tolerance of a cell, so a release wrongly handed to the board would make a move.
struct Ablage {
    const char* name;
    MouseButton knopf;
    QPoint druck;
    QPoint los;
};

void PrintTo(const Ablage& a, std::ostream* os) {
    *os << a.name;
}

class AndererDruck : public Brett {};
class AndererDruckAbgelegt : public AndererDruck, public ::testing::WithParamInterface<Ablage> {};

const Ablage Ablagen[] = {
    {"RechtsAusserhalbDesFensters", MouseButton::Right, mitte(3, 3), {-44, 66}},
    {"RechtsAufDemFensterrand", MouseButton::Right, mitte(4, 3), {-22, 44}},
    {"RechtsAufDerStatusleiste", MouseButton::Right, mitte(5, 3), {110, -44}},
    {"MitteAusserhalbDesFensters", MouseButton::Middle, mitte(3, 4), {-44, 66}},
    {"MitteAufDemFensterrand", MouseButton::Middle, mitte(4, 4), {-22, 44}},
    {"MitteAufDerStatusleiste", MouseButton::Middle, mitte(5, 4), {110, -44}},
};

TEST_P(AndererDruckAbgelegt, HaeltDenZeigerNicht) {
    const Ablage& a = GetParam();
    starte({{10, 10}});

    ASSERT_TRUE(fahre(gehe(a.druck) + runter(a.knopf) + gehe(a.los) + hoch(a.knopf), 1));

    EXPECT_EQ(druecke_, (std::vector<Aufruf>{{a.knopf, a.druck}}));
    EXPECT_TRUE(loese_.empty()) << "the release reached the board";
    EXPECT_TRUE(MausGedrueckt) << "the press reached the board, the release did not";
    EXPECT_TRUE(testhilfe::zellenMit(&TFeld::Markiert).empty());
    EXPECT_TRUE(testhilfe::aufgedeckteZellen().empty());
    EXPECT_EQ(RestMinen, 1);
    EXPECT_EQ(Form1->laBomben->caption(), minen(1));
    EXPECT_TRUE(haeltDenZeigerNicht());
}

INSTANTIATE_TEST_SUITE_P(Ablagen, AndererDruckAbgelegt, ::testing::ValuesIn(Ablagen),
                         [](const ::testing::TestParamInfo<Ablage>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(AndererDruck, MittlererKlickAufDerZelleErreichtDasBrettOhneZug) {
    starte({{10, 10}});

    ASSERT_TRUE(
        fahre(gehe(mitte(6, 6)) + runter(MouseButton::Middle) + hoch(MouseButton::Middle), 1));

    EXPECT_EQ(loese_, (std::vector<Aufruf>{{MouseButton::Middle, mitte(6, 6)}}));
    EXPECT_FALSE(MausGedrueckt);
    EXPECT_TRUE(testhilfe::zellenMit(&TFeld::Markiert).empty());
    EXPECT_TRUE(testhilfe::aufgedeckteZellen().empty());
    EXPECT_EQ(RestMinen, 1);
}

// A button pressed or released with the pointer moved to a pixel of the board surface first.
struct Schritt {
    MouseButton knopf;
    bool runter;
    QPoint wo;
};

// Presses and releases of several buttons at once, some of them off the board: what reaches the
// board and which cells change.
struct Folge {
    const char* name;
    std::vector<Zelle> minen;
    std::vector<Schritt> schritte;
    std::vector<Aufruf> druecke;
    std::vector<Aufruf> loese;
    std::set<Zelle> aufgedeckt;
    std::set<Zelle> markiert;
};

void PrintTo(const Folge& f, std::ostream* os) {
    *os << f.name;
}

class Knopffolge : public Brett, public ::testing::WithParamInterface<Folge> {};

// Spots of the window's margin round the board that no control covers, in board surface pixels.
constexpr QPoint randLinks{-15, 10};
constexpr QPoint randRechts{257, 20};
constexpr QPoint randOben{-15, -15};
// Over the status strip's labels.
constexpr QPoint statusleiste{110, -44};

constexpr Schritt runter(MouseButton b, QPoint wo) {
    return {b, true, wo};
}
constexpr Schritt hoch(MouseButton b, QPoint wo) {
    return {b, false, wo};
}

constexpr MouseButton L = MouseButton::Left;
constexpr MouseButton R = MouseButton::Right;
constexpr MouseButton M = MouseButton::Middle;

// A screen cell means the board cell of the same number here: the tests scroll nothing.
const Folge Folgen[] = {
    {"RechtsImRandLinksAufDerZelleDecktAuf",
     {{2, 3}},
     {runter(R, randLinks), runter(L, mitte(3, 3)), hoch(L, mitte(3, 3)), hoch(R, randLinks)},
     {{L, mitte(3, 3)}},
     {{L, mitte(3, 3)}},
     {{3, 3}},
     {}},
    {"MitteImRandRechtsAufDerZelleSetztDieFlagge",
     {{10, 10}},
     {runter(M, randOben), runter(R, mitte(5, 2)), hoch(R, mitte(5, 2)), hoch(M, randRechts)},
     {{R, mitte(5, 2)}},
     {{R, mitte(5, 2)}},
     {},
     {{5, 2}}},
    // The first press is still pending when the second release comes over a cell.
    {"RechtsVonDerZelleInDenRandDannVomRandAufEineAndere",
     {{10, 10}},
     {runter(R, mitte(4, 4)), hoch(R, randLinks), runter(R, randRechts), hoch(R, mitte(6, 5))},
     {{R, mitte(4, 4)}},
     {{R, mitte(6, 5)}},
     {},
     {{6, 5}}},
    {"RechtsImRandLinksDoppeltAufDerZelle",
     {{4, 7}},
     {runter(R, randLinks), runter(L, mitte(5, 7)), hoch(L, mitte(5, 7)), runter(L, mitte(5, 7)),
      hoch(L, mitte(5, 7)), hoch(R, randLinks)},
     {{L, mitte(5, 7)}, {L, mitte(5, 7)}},
     {{L, mitte(5, 7)}, {L, mitte(5, 7)}},
     {{5, 7}},
     {}},
    // The window's margin holds the pointer with the left button: nothing reaches the board.
    {"LinksImRandHaeltDenZeiger",
     {{10, 10}},
     {runter(L, randLinks), runter(R, mitte(3, 3)), hoch(R, mitte(3, 3)), hoch(L, mitte(4, 4))},
     {},
     {},
     {},
     {}},
    {"LinksAufDerStatusleisteHaeltDenZeiger",
     {{10, 10}},
     {runter(L, statusleiste), hoch(L, mitte(3, 3))},
     {},
     {},
     {},
     {}},
    // The right press on the board holds nothing; the left one in the margin does.
    {"RechtsAufDerZelleLinksImRandHaeltDenZeiger",
     {{10, 10}},
     {runter(R, mitte(4, 4)), runter(L, randLinks), hoch(R, mitte(6, 5)), hoch(L, randLinks)},
     {{R, mitte(4, 4)}},
     {},
     {},
     {}},
};

TEST_P(Knopffolge, ErreichtDasBrettWennNurDieLinkeTasteEinesAnderenHaelt) {
    const Folge& f = GetParam();
    starte(f.minen);

    QStringList befehle;
    int loslassen = 0;
    // xdotool waits forever for a move to where the pointer already is.
    QPoint zeiger = Form1->imFeld->mapFromGlobal(QCursor::pos());
    for (const Schritt& s : f.schritte) {
        if (s.wo != zeiger) {
            befehle += gehe(s.wo);
            zeiger = s.wo;
        }
        befehle += s.runter ? runter(s.knopf) : hoch(s.knopf);
        loslassen += s.runter ? 0 : 1;
    }
    ASSERT_TRUE(fahre(befehle, loslassen));

    EXPECT_EQ(druecke_, f.druecke);
    EXPECT_EQ(loese_, f.loese);
    EXPECT_EQ(testhilfe::aufgedeckteZellen(), f.aufgedeckt);
    EXPECT_EQ(testhilfe::zellenMit(&TFeld::Markiert), f.markiert);
    EXPECT_EQ(RestMinen, static_cast<int>(f.minen.size() - f.markiert.size()));
    EXPECT_EQ(Form1->laBomben->caption(), minen(RestMinen));
    EXPECT_TRUE(SpielLaeuft);
    EXPECT_TRUE(haeltDenZeigerNicht());
}

INSTANTIATE_TEST_SUITE_P(Folgen, Knopffolge, ::testing::ValuesIn(Folgen),
                         [](const ::testing::TestParamInfo<Folge>& i) {
                             return std::string(i.param.name);
                         });

// A right press held on the board, then a left click on an arrow: the arrow scrolls, is not left
// pressed, and the right release over the board still reaches it.
class AndereKnoepfe : public Brett {};

TEST_F(AndereKnoepfe, PfeilknopfWirktUndBleibtNichtGedruecktStehen) {
    starte({{10, 10}});
    const QPoint pfeil = Form1->imFeld->mapFrom(Form1, Form1->sb1->geometry().center());

    ASSERT_TRUE(fahre(gehe(mitte(4, 4)) + runter(MouseButton::Right) + gehe(pfeil) +
                          runter(MouseButton::Left) + hoch(MouseButton::Left) + gehe(mitte(6, 5)) +
                          hoch(MouseButton::Right),
                      2));

    EXPECT_EQ(VersatzY, 1);
    EXPECT_FALSE(Form1->sb1->isDown());
    EXPECT_EQ(druecke_, (std::vector<Aufruf>{{MouseButton::Right, mitte(4, 4)}}));
    EXPECT_EQ(loese_, (std::vector<Aufruf>{{MouseButton::Right, mitte(6, 5)}}));
    // Screen row 5 shows board row 4 after one step up.
    EXPECT_EQ(testhilfe::zellenMit(&TFeld::Markiert), (std::set<Zelle>{{6, 4}}));
    EXPECT_TRUE(haeltDenZeigerNicht());
}

// Right and middle presses hold nothing: with either held down from the board, the status strip
// or an arrow, a left click on any button of the window reaches that button and it acts.
struct Festgehalten {
    const char* name;
    MouseButton knopf;
    const char* von; // "brett", "leiste" or "pfeil"
};

void PrintTo(const Festgehalten& f, std::ostream* os) {
    *os << f.name;
}

class KnopfTrotzGehaltenerTaste : public Brett,
                                  public ::testing::WithParamInterface<Festgehalten> {};

TEST_P(KnopfTrotzGehaltenerTaste, LinkerKlickWirkt) {
    const Festgehalten& f = GetParam();
    starte({{10, 10}});
    const auto mitteVon = [](const QWidget* w) {
        return Form1->imFeld->mapFromGlobal(w->mapToGlobal(w->rect().center()));
    };
    const std::string von = f.von;
    const QPoint start = von == "brett"    ? mitte(4, 4)
                         : von == "leiste" ? QPoint(110, -44)
                                           : mitteVon(Form1->sb4);
    struct Ziel {
        ui::SpeedButton* knopf;
        int dx, dy;            // what an arrow does to the scroll offsets
        const QDialog* dialog; // what the other buttons open
    };
    const Ziel ziele[] = {{Form1->sb1, 0, 1, nullptr},        {Form1->sb2, 1, 0, nullptr},
                          {Form1->sb3, -1, 0, nullptr},       {Form1->sb4, 0, -1, nullptr},
                          {Form1->sbNeuesSpiel, 0, 0, Form2}, {Form1->sbInfo, 0, 0, Form3}};
    for (const Ziel& z : ziele) {
        SCOPED_TRACE(z.knopf->accessibleName().isEmpty() ? z.knopf->caption().toStdString()
                                                         : z.knopf->accessibleName().toStdString());
        // A dialog the click opens is closed as soon as it shows.
        const QWidget* gezeigt = nullptr;
        QTimer schliesser;
        QObject::connect(&schliesser, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                gezeigt = m;
                m->close();
            }
        });
        schliesser.start(10);
        const int vx = VersatzX;
        const int vy = VersatzY;
        QStringList befehle;
        if (Form1->imFeld->mapFromGlobal(QCursor::pos()) != start) {
            befehle += gehe(start);
        }
        befehle += runter(f.knopf);
        if (mitteVon(z.knopf) != start) {
            befehle += gehe(mitteVon(z.knopf));
        }
        befehle += runter(MouseButton::Left) + hoch(MouseButton::Left) + hoch(f.knopf);
        // While a dialog blocks the window, the held button's release does not reach it.
        ASSERT_TRUE(fahre(befehle, zaehler_.loese + (z.dialog ? 1 : 2)));
        ASSERT_TRUE(xserver::warteBis([&] { return !z.dialog || gezeigt; }));
        EXPECT_EQ(gezeigt, z.dialog);
        EXPECT_EQ(VersatzX, (vx + z.dx + Breite) % Breite);
        EXPECT_EQ(VersatzY, (vy + z.dy + Hoehe) % Hoehe);
        EXPECT_FALSE(z.knopf->isDown());
    }
    EXPECT_TRUE(loese_.empty()) << "a release reached the board";
    EXPECT_TRUE(SpielLaeuft);
    EXPECT_EQ(Form1->sbNeuesSpiel->caption(), QStringLiteral("[Neues Spiel]"));
    EXPECT_TRUE(haeltDenZeigerNicht());
}

INSTANTIATE_TEST_SUITE_P(
    Tasten, KnopfTrotzGehaltenerTaste,
    ::testing::Values(Festgehalten{"RechtsVomBrett", MouseButton::Right, "brett"},
                      Festgehalten{"RechtsVonDerLeiste", MouseButton::Right, "leiste"},
                      Festgehalten{"RechtsVomPfeil", MouseButton::Right, "pfeil"},
                      Festgehalten{"MitteVomBrett", MouseButton::Middle, "brett"},
                      Festgehalten{"MitteVonDerLeiste", MouseButton::Middle, "leiste"},
                      Festgehalten{"MitteVomPfeil", MouseButton::Middle, "pfeil"}),
    [](const ::testing::TestParamInfo<Festgehalten>& i) { return std::string(i.param.name); });

// Clicks in quick succession on one spot, which Qt reports as double clicks.
class Mehrfachklick : public Brett {
  protected:
    ::testing::AssertionResult klicke(QPoint feldpixel, MouseButton b, int mal) {
        return fahre(gehe(feldpixel) + QStringList{QStringLiteral("click"),
                                                   QStringLiteral("--repeat"), QString::number(mal),
                                                   QStringLiteral("--delay"), QStringLiteral("50"),
                                                   QString::number(xKnopf(b))},
                     mal);
    }
};

TEST_F(Mehrfachklick, LinksDoppeltDecktMitDemErstenAufUndDerZweiteAendertNichts) {
    // (5, 5) has a mine beside it, so revealing it opens nothing else.
    starte({{4, 5}});

    ASSERT_TRUE(klicke(mitte(5, 5), MouseButton::Left, 2));

    ASSERT_EQ(zaehler_.doppelt, 1) << "the X server's clicks did not make a double click";
    EXPECT_EQ(druecke_, (std::vector<Aufruf>(2, {MouseButton::Left, mitte(5, 5)})));
    EXPECT_EQ(loese_, (std::vector<Aufruf>(2, {MouseButton::Left, mitte(5, 5)})));
    const Stand aufgedeckt{{{5, 5}}, {}, 1};
    EXPECT_EQ(nachLoslassen_, (std::vector<Stand>{aufgedeckt, aufgedeckt}));
    EXPECT_TRUE(SpielLaeuft);
    EXPECT_FALSE(MausGedrueckt);
    EXPECT_EQ(Form1->laGebiet->caption(), QStringLiteral("Gesäubert: 1%"));
    EXPECT_EQ(Form1->sbNeuesSpiel->caption(), QStringLiteral("[Neues Spiel]"));
    EXPECT_TRUE(haeltDenZeigerNicht());
}

TEST_F(Mehrfachklick, RechtsDoppeltSetztUndEntferntDieFlagge) {
    starte({{10, 10}});

    ASSERT_TRUE(klicke(mitte(7, 2), MouseButton::Right, 2));

    ASSERT_EQ(zaehler_.doppelt, 1) << "the X server's clicks did not make a double click";
    EXPECT_EQ(druecke_, (std::vector<Aufruf>(2, {MouseButton::Right, mitte(7, 2)})));
    EXPECT_EQ(loese_, (std::vector<Aufruf>(2, {MouseButton::Right, mitte(7, 2)})));
    const Stand markiert{{}, {{7, 2}}, 0};
    const Stand frei{{}, {}, 1};
    EXPECT_EQ(nachLoslassen_, (std::vector<Stand>{markiert, frei}));
    EXPECT_EQ(Form1->laBomben->caption(), minen(1));
    EXPECT_FALSE(MausGedrueckt);
}

TEST_F(Mehrfachklick, RechtsDreifachLaesstDieFlaggeStehen) {
    starte({{10, 10}});

    ASSERT_TRUE(klicke(mitte(8, 7), MouseButton::Right, 3));

    ASSERT_GE(zaehler_.doppelt, 1) << "the X server's clicks did not make a double click";
    EXPECT_EQ(druecke_, (std::vector<Aufruf>(3, {MouseButton::Right, mitte(8, 7)})));
    EXPECT_EQ(loese_, (std::vector<Aufruf>(3, {MouseButton::Right, mitte(8, 7)})));
    const Stand markiert{{}, {{8, 7}}, 0};
    const Stand frei{{}, {}, 1};
    EXPECT_EQ(nachLoslassen_, (std::vector<Stand>{markiert, frei, markiert}));
    EXPECT_EQ(Form1->laBomben->caption(), minen(0));
    EXPECT_FALSE(MausGedrueckt);
}

} // namespace
