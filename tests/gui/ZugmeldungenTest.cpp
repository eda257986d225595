// The move's notifications to a screen reader: few events however many cells a move changes, the
// message each move speaks, the rows a cascade names, the mines left after a flag, and what a
// click on a finished board says.
#include "Hilfen.h"
#include "Orakel.h"
#include "Unit1.h"
#include "ZugangHilfen.h"
#include "game/Spielfeld.h"

#include <QAccessible>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace game;
using namespace zugang;
using testhilfe::klick;
using testhilfe::mitte;
using testhilfe::Zelle;
using ui::MouseButton;

namespace {

// One move tells assistive technology a bounded number of events, however many cells it
// changed: a cascade that opened hundreds of cells once kept a screen reader busy for seconds.
TEST_F(Lauscher, EinZugMeldetWenigeEreignisseWieVieleZellenErAuchAendert) {
    struct Fall {
        int groesse;
        std::vector<Zelle> minen;
        Zelle zelle; // the reveal: far from the mines, so that it opens a large area
    };
    const std::vector<Fall> faelle{
        {10, Minen, {7, 7}},
        {24, {{1, 1}, {3, 1}, {2, 2}}, {15, 15}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.groesse);
        testhilfe::neuesSpielMit(0, 0);
        testhilfe::starteMitMinen(f.groesse, f.groesse, f.minen);
        Form1->zeichneFeld();
        MausGedrueckt = false;
        // Every cell asked for once, as a screen reader reading the whole board does.
        for (int k = 0; k < brett()->childCount(); ++k) {
            ASSERT_NE(brett()->child(k), nullptr);
        }
        int vorher = 0;
        for (int i = 1; i <= Breite; ++i) {
            for (int j = 1; j <= Hoehe; ++j) {
                vorher += Spielfeld(i, j).Aufgedeckt ? 1 : 0;
            }
        }
        ereignisse.clear();
        klick(MouseButton::Left, mitte(f.zelle.first, f.zelle.second));
        int geoeffnet = -vorher;
        for (int i = 1; i <= Breite; ++i) {
            for (int j = 1; j <= Hoehe; ++j) {
                geoeffnet += Spielfeld(i, j).Aufgedeckt ? 1 : 0;
            }
        }
        ASSERT_GT(geoeffnet, f.groesse * f.groesse / 2) << "the move opened a large area";
        // The table's one news, the focus, the message (hidden, renamed, shown) and the
        // status strip's counters, bars and button.
        EXPECT_LE(ereignisse.size(), 16u);
        EXPECT_TRUE(quellen(QAccessible::NameChanged).empty()) << "no cell tells its own news";
        EXPECT_TRUE(quellen(QAccessible::DescriptionChanged).empty());
        EXPECT_EQ(artenVon(brett()), std::vector{QAccessible::TableModelChanged});

        // A repaint that is no move tells nothing.
        ereignisse.clear();
        Form1->zeichneFeld();
        EXPECT_TRUE(ereignisse.empty());
    }
}

TEST_F(Lauscher, JederZugSagtSeinErgebnis) {
    bereite(Minen);
    QAccessibleInterface* meldung = meldungVon(Form1);
    ASSERT_NE(meldung, nullptr);
    EXPECT_EQ(meldung->parent(), QAccessible::queryAccessibleInterface(Form1));
    EXPECT_EQ(meldung->rect(), QRect()) << "it has no place on the screen";

    struct Fall {
        Zelle zelle;
        MouseButton knopf;
        const char* gesagt;
    };
    // (2, 1) is open when (7, 7) is played: the cascade opens the other 96 cells without a mine.
    const std::vector<Fall> faelle{
        {{2, 1}, MouseButton::Left, "3"},
        {{3, 1}, MouseButton::Right, "markiert, Minen: 2"},
        {{3, 1}, MouseButton::Right, "verdeckt, Minen: 3"},
        {{7, 7}, MouseButton::Left, "leer, 96 Felder aufgedeckt, alle Zeilen"},
        {{2, 2}, MouseButton::Left, "explodiert, Verloren!"},
    };
    const auto offen = [] {
        int n = 0;
        for (int i = 1; i <= Breite; ++i) {
            for (int j = 1; j <= Hoehe; ++j) {
                n += Spielfeld(i, j).Aufgedeckt ? 1 : 0;
            }
        }
        return n;
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.gesagt);
        ereignisse.clear();
        const int vorher = offen();
        klick(f.knopf, mitte(f.zelle.first, f.zelle.second));
        EXPECT_EQ(meldung->text(QAccessible::Name).toStdString(), f.gesagt);
        // A reveal that opened more cells than the played one says how many, counted here.
        if (const int geoeffnet = offen() - vorher; geoeffnet > 1 && SpielLaeuft) {
            EXPECT_TRUE(meldung->text(QAccessible::Name)
                            .contains(QStringLiteral(", %1 Felder aufgedeckt").arg(geoeffnet)));
        }
        EXPECT_FALSE(meldung->state().invisible);
        // It shows anew for every message, so that each one is spoken.
        std::vector<QAccessible::Event> arten = artenVon(meldung);
        if (!arten.empty() && arten.front() == QAccessible::ObjectHide) {
            arten.erase(arten.begin());
        }
        EXPECT_EQ(arten, (std::vector{QAccessible::NameChanged, QAccessible::ObjectShow}));
    }

    // The last flag wins the game: the cell, the mines left and the outcome in one message.
    bereite(Minen);
    klick(MouseButton::Left, mitte(7, 7));
    klick(MouseButton::Right, mitte(1, 1));
    klick(MouseButton::Right, mitte(3, 1));
    tue(zelleVon(2, 2), Markieren);
    EXPECT_EQ(meldung->text(QAccessible::Name), QStringLiteral("markiert, Minen: 0, Gewonnen!"));
}

// The rows a message names, read back: "Zeile 5", "Zeilen 23 bis 2" or "alle Zeilen" of `hoehe`.
std::set<int> genannteZeilen(const QString& meldung, int hoehe) {
    static const QRegularExpression muster(
        QStringLiteral(", (?:Zeile (\\d+)|Zeilen (\\d+) bis (\\d+)|(alle Zeilen))(?:,|$)"));
    const auto t = muster.match(meldung);
    std::set<int> zeilen;
    if (!t.hasMatch()) {
        return zeilen;
    }
    if (t.hasCaptured(4)) {
        for (int r = 1; r <= hoehe; ++r) {
            zeilen.insert(r);
        }
        return zeilen;
    }
    const int von = t.hasCaptured(1) ? t.captured(1).toInt() : t.captured(2).toInt();
    const int bis = t.hasCaptured(1) ? von : t.captured(3).toInt();
    for (int r = von;; r = r % hoehe + 1) {
        zeilen.insert(r);
        if (r == bis || zeilen.size() > static_cast<std::size_t>(hoehe)) {
            break;
        }
    }
    return zeilen;
}

// The fewest rows of a run round the torus that holds every row of `zeilen`, tried run by run.
std::size_t kuerzesterLauf(const std::set<int>& zeilen, int hoehe) {
    for (int laenge = 1; laenge <= hoehe; ++laenge) {
        for (int von = 1; von <= hoehe; ++von) {
            int drin = 0;
            for (int k = 0; k < laenge; ++k) {
                drin += zeilen.count((von - 1 + k) % hoehe + 1) > 0 ? 1 : 0;
            }
            if (drin == static_cast<int>(zeilen.size())) {
                return static_cast<std::size_t>(laenge);
            }
        }
    }
    return 0;
}

// The board rows that hold a cell opened since `vorher` (one entry per cell, in stand()'s
// order: column by column).
std::set<int> geoeffneteZeilen(const Stand& vorher) {
    std::set<int> zeilen;
    std::size_t k = 0;
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j, ++k) {
            if (Spielfeld(i, j).Aufgedeckt && !std::get<0>(vorher.zellen[k])) {
                zeilen.insert(j);
            }
        }
    }
    return zeilen;
}

// Every cell of the given board rows.
std::vector<Zelle> zeilenVoll(int breite, std::initializer_list<int> zeilen) {
    std::vector<Zelle> z;
    for (const int r : zeilen) {
        for (int c = 1; c <= breite; ++c) {
            z.emplace_back(c, r);
        }
    }
    return z;
}

// A cascade says where it opened, in the board's own rows, which scrolling does not change: the
// player re-reads those rows and no others.
TEST_F(Lauscher, KaskadeNenntIhreZeilen) {
    struct Fall {
        const char* was;
        int groesse;
        std::vector<Zelle> minen;
        std::vector<Zelle> flaggen; // set before the reveal
        int rollen;                 // clicks on "Nach oben" before the reveal
        Zelle zelle;
        const char* gesagt;
    };
    // Full rows of mines bound a cascade: the rows next to them open with numbers.
    const std::vector<Fall> faelle{
        {"inside",
         10,
         zeilenVoll(10, {2, 8}),
         {},
         0,
         {1, 5},
         "leer, 50 Felder aufgedeckt, Zeilen 3 bis 7"},
        {"across the seam",
         24,
         zeilenVoll(24, {3, 22}),
         {},
         0,
         {5, 24},
         "leer, 96 Felder aufgedeckt, Zeilen 23 bis 2"},
        {"across the seam, scrolled",
         24,
         zeilenVoll(24, {3, 22}),
         {},
         5,
         {5, 1},
         "leer, 96 Felder aufgedeckt, Zeilen 23 bis 2"},
        // Flags above and below keep the cascade in its row.
        {"one row",
         10,
         zeilenVoll(10, {8, 9}),
         zeilenVoll(10, {4, 6}),
         0,
         {1, 5},
         "leer, 10 Felder aufgedeckt, Zeile 5"},
        {"every row", 10, Minen, {}, 0, {7, 7}, "leer, 97 Felder aufgedeckt, alle Zeilen"},
    };
    QAccessibleInterface* meldung = meldungVon(Form1);
    ASSERT_NE(meldung, nullptr);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        testhilfe::neuesSpielMitMinen(f.groesse, f.minen);
        MausGedrueckt = false;
        for (const Zelle& z : f.flaggen) {
            klick(MouseButton::Right, mitte(z.first, z.second));
            ASSERT_TRUE(Spielfeld(z.first, z.second).Markiert);
        }
        for (int k = 0; k < f.rollen; ++k) {
            Form1->sb1->click();
        }
        const Stand vorher = stand();
        klick(MouseButton::Left, mitte(f.zelle.first, f.zelle.second));
        const QString gesagt = meldung->text(QAccessible::Name);
        EXPECT_EQ(gesagt.toStdString(), f.gesagt);
        EXPECT_EQ(genannteZeilen(gesagt, Hoehe), geoeffneteZeilen(vorher));
    }

    // Random boards of every size: the named run holds every opened row and is the shortest
    // that does, round the seam too.
    std::mt19937 zufall(27);
    int kaskaden = 0;
    for (int groesse = 0; groesse < 3; ++groesse) {
        for (int spiel = 0; spiel < 4; ++spiel) {
            testhilfe::neuesSpielMit(groesse, spiel % 3);
            for (int zug = 0; zug < 40 && SpielLaeuft; ++zug) {
                const int c = static_cast<int>(zufall() % static_cast<unsigned>(Breite)) + 1;
                const int r = static_cast<int>(zufall() % static_cast<unsigned>(Hoehe)) + 1;
                if (Spielfeld(c, r).Aufgedeckt || Spielfeld(c, r).Mine) {
                    continue;
                }
                const Stand vorher = stand();
                const int geraeumtVorher = static_cast<int>(
                    std::count_if(vorher.zellen.begin(), vorher.zellen.end(),
                                  [](const std::tuple<bool, bool>& z) { return std::get<0>(z); }));
                klick(MouseButton::Left, mitte(c, r));
                if (!SpielLaeuft) {
                    continue;
                }
                const QString gesagt = meldung->text(QAccessible::Name);
                SCOPED_TRACE(gesagt.toStdString());
                const std::set<int> offen = geoeffneteZeilen(vorher);
                const std::set<int> genannt = genannteZeilen(gesagt, Hoehe);
                if (static_cast<int>(testhilfe::aufgedeckteZellen().size()) - geraeumtVorher < 2) {
                    EXPECT_TRUE(genannt.empty()) << "a single cell names no rows";
                    continue;
                }
                ++kaskaden;
                EXPECT_TRUE(
                    std::includes(genannt.begin(), genannt.end(), offen.begin(), offen.end()));
                EXPECT_EQ(genannt.size(), kuerzesterLauf(offen, Hoehe));
            }
        }
    }
    EXPECT_GT(kaskaden, 10) << "too few cascades over several rows to tell anything";
}

// A flag, set or taken off, tells the mines left exactly as the status strip shows them; so
// does a right click that finds no flag left to set.
TEST_F(Lauscher, FlaggeSagtDieVerbliebenenMinen) {
    bereite(Minen);
    QAccessibleInterface* meldung = meldungVon(Form1);
    ASSERT_NE(meldung, nullptr);
    struct Fall {
        Zelle zelle;
        MouseButton knopf;
        bool mitAktion; // through the cell's action instead of the pointer
        const char* gesagt;
    };
    const std::vector<Fall> faelle{
        {{3, 1}, MouseButton::Right, false, "markiert, Minen: 2"},
        {{3, 1}, MouseButton::Right, true, "verdeckt, Minen: 3"},
        {{1, 1}, MouseButton::Right, false, "markiert, Minen: 2"},
        {{9, 9}, MouseButton::Right, true, "markiert, Minen: 1"},
        {{5, 5}, MouseButton::Right, false, "markiert, Minen: 0"},
        {{8, 3}, MouseButton::Right, false, "verdeckt, Minen: 0"}, // no flag left
        {{9, 9}, MouseButton::Right, false, "verdeckt, Minen: 1"},
        {{2, 1}, MouseButton::Left, false, "3"},
        {{2, 1}, MouseButton::Right, false, "3"}, // an open cell takes no flag
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.gesagt);
        if (f.mitAktion) {
            tue(zelleVon(f.zelle.first, f.zelle.second),
                f.knopf == MouseButton::Right ? Markieren : Druecken);
        } else {
            klick(f.knopf, mitte(f.zelle.first, f.zelle.second));
        }
        const QString gesagt = meldung->text(QAccessible::Name);
        EXPECT_EQ(gesagt.toStdString(), f.gesagt);
        if (f.knopf == MouseButton::Right && gesagt.contains(QLatin1Char(':'))) {
            EXPECT_TRUE(gesagt.endsWith(QStringLiteral(", ") + Form1->laBomben->caption()))
                << Form1->laBomben->caption().toStdString();
        }
    }
}

// A click on a finished board plays nothing and changes nothing, but says how to go on; what
// it says is what starts the next game.
TEST_F(Lauscher, KlickAufBeendetesSpielSagtWieEsWeitergeht) {
    QAccessibleInterface* meldung = meldungVon(Form1);
    ASSERT_NE(meldung, nullptr);
    const auto verlieren = [] { klick(MouseButton::Left, mitte(2, 2)); };
    const auto gewinnen = [] {
        klick(MouseButton::Left, mitte(7, 7));
        for (const Zelle& z : Minen) {
            klick(MouseButton::Right, mitte(z.first, z.second));
        }
    };
    struct Fall {
        const char* was;
        std::function<void()> ende;
        bool ausgangGeloescht; // "[Neues Spiel]" clicked once after the end
        const char* gesagt;
    };
    const std::vector<Fall> faelle{
        {"lost", verlieren, false, "Spiel vorbei: erst Verloren!, dann [Neues Spiel] klicken"},
        {"won", gewinnen, false, "Spiel vorbei: erst Gewonnen!, dann [Neues Spiel] klicken"},
        {"lost, outcome cleared", verlieren, true, "Spiel vorbei: [Neues Spiel] klicken"},
    };
    // Every way a click reaches the board: both buttons on cells, the bare margin, an action.
    const std::vector<std::pair<const char*, std::function<void()>>> klicks{
        {"left", [] { klick(MouseButton::Left, mitte(9, 9)); }},
        {"right", [] { klick(MouseButton::Right, mitte(8, 3)); }},
        {"margin", [] { klick(MouseButton::Left, 5, 5); }},
        {"action", [] { tue(zelleVon(9, 9), Druecken); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        bereite(Minen);
        aktiviereHauptfenster();
        Form1->sb3->click(); // scrolled, so that a changed offset would show
        f.ende();
        ASSERT_FALSE(SpielLaeuft);
        if (f.ausgangGeloescht) {
            Form1->sbNeuesSpiel->click();
        }
        for (const auto& [wie, klicke] : klicks) {
            SCOPED_TRACE(wie);
            const Stand davor = stand();
            const std::pair<int, int> versatz{VersatzX, VersatzY};
            QAccessibleInterface* fokus = fokussierteZelle();
            ereignisse.clear();
            klicke();
            EXPECT_EQ(meldung->text(QAccessible::Name).toStdString(), f.gesagt);
            const std::vector<QAccessible::Event> arten = artenVon(meldung);
            EXPECT_TRUE(!arten.empty() && arten.back() == QAccessible::ObjectShow)
                << "spoken each time";
            EXPECT_TRUE(stand() == davor);
            EXPECT_EQ(std::pair(VersatzX, VersatzY), versatz);
            EXPECT_EQ(fokussierteZelle(), fokus);
            EXPECT_TRUE(quellen(QAccessible::Focus).empty());
        }
        // An arrow only scrolls; what the message names starts the next game.
        Form1->sb1->click();
        EXPECT_FALSE(SpielLaeuft);
        if (!f.ausgangGeloescht) {
            Form1->sbNeuesSpiel->click();
            EXPECT_FALSE(SpielLaeuft);
        }
        testhilfe::neuesSpielMit(0, 0);
        EXPECT_TRUE(SpielLaeuft);
    }
}

} // namespace
