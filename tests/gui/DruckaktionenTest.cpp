// Press actions of a screen reader: a cell's action plays as the pointer's click, never on a
// finished game or behind a dialog, and plays whole games; a button's acts once and only where the
// mouse could, and hands control back before its dialog opens; every click plays next to them.
#include "Hilfen.h"
#include "Orakel.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "ZugangHilfen.h"
#include "game/Spielfeld.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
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

// One move, made once by the pointer and once by the cell's action on a twin game.
struct Zugfall {
    const char* name;
    std::vector<std::pair<Zelle, MouseButton>> vorher; // moves made before, by the pointer
    Zelle zelle;
    MouseButton knopf;
};

void PrintTo(const Zugfall& f, std::ostream* os) {
    *os << f.name;
}

class AktionWieZeiger : public testing::TestWithParam<Zugfall> {};

TEST_P(AktionWieZeiger, GleicherStandWieNachDemKlick) {
    const Zugfall& f = GetParam();
    const auto spiele = [&](bool mitAktion) {
        bereite(Minen);
        Form1->sb3->click(); // scrolled, so the table place is not the board cell
        Form1->sb4->click();
        for (const auto& [z, k] : f.vorher) {
            klick(k, mitte(z.first, z.second));
        }
        const Stand davor = stand();
        if (mitAktion) {
            tue(zelleVon(f.zelle.first, f.zelle.second),
                f.knopf == MouseButton::Left ? Druecken : Markieren);
        } else {
            klick(f.knopf, mitte(f.zelle.first, f.zelle.second));
        }
        return std::pair{davor, stand()};
    };
    const auto [davorZeiger, zeiger] = spiele(false);
    const auto [davorAktion, aktion] = spiele(true);
    EXPECT_TRUE(davorZeiger == davorAktion);
    EXPECT_TRUE(aktion == zeiger);
    EXPECT_FALSE(aktion == davorAktion) << "the move changed nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Zuege, AktionWieZeiger,
    testing::Values(
        Zugfall{"AufdeckenMitKaskade", {}, {7, 7}, MouseButton::Left},
        Zugfall{"AufdeckenEinerZahl", {}, {2, 1}, MouseButton::Left},
        Zugfall{"AufdeckenEinerMine", {}, {2, 2}, MouseButton::Left},
        Zugfall{"Markieren", {}, {3, 1}, MouseButton::Right},
        Zugfall{"MarkierungEntfernen", {{{3, 1}, MouseButton::Right}}, {3, 1}, MouseButton::Right},
        Zugfall{"GewinnMitDerLetztenFlagge",
                {{{7, 7}, MouseButton::Left},
                 {{1, 1}, MouseButton::Right},
                 {{3, 1}, MouseButton::Right}},
                {2, 2},
                MouseButton::Right}),
    [](const testing::TestParamInfo<Zugfall>& i) { return std::string(i.param.name); });

TEST(Zugang, BeendetesSpielUndUnbekannteAktionAendernNichts) {
    bereite(Minen);
    const Stand anfang = stand();
    tue(zelleVon(9, 9), QStringLiteral("Unbekannt"));
    EXPECT_TRUE(stand() == anfang);

    tue(zelleVon(2, 2), Druecken);
    ASSERT_FALSE(SpielLaeuft);
    const Stand verloren = stand();
    tue(zelleVon(7, 7), Druecken);
    tue(zelleVon(3, 1), Markieren);
    EXPECT_TRUE(stand() == verloren);
}

TEST(Zugang, WaehrendEinDialogOffenIstNimmtDasSpielNichtsAn) {
    bereite(Minen);
    const Stand anfang = stand();
    QAccessibleInterface* zelle = zelleVon(7, 7);
    Stand imDialog;
    EXPECT_TRUE(testhilfe::mitDialog(
        Form2, [] { Form1->sbNeuesSpiel->click(); },
        [&] {
            zelle->actionInterface()->doAction(Druecken);
            zelle->actionInterface()->doAction(Markieren);
            imDialog = stand();
            Form2->SpeedButton2->click();
        }));
    EXPECT_TRUE(imDialog == anfang);
    // Once the dialog is gone the same action plays.
    tue(zelle, Druecken);
    EXPECT_TRUE(Spielfeld(7, 7).Aufgedeckt);
}

// Clicks as the window system gives them to the main window, with their own time stamps.
struct Fensterklick {
    QPoint ort; // in the main window
    Qt::MouseButton knopf;
    quint64 zeit; // ms
};

void sendeKlick(const Fensterklick& k) {
    QWindow* fenster = Form1->windowHandle();
    ASSERT_NE(fenster, nullptr);
    const QPointF global = fenster->mapToGlobal(QPointF(k.ort));
    QMouseEvent druck(QEvent::MouseButtonPress, QPointF(k.ort), global, k.knopf, k.knopf,
                      Qt::NoModifier);
    druck.setTimestamp(k.zeit);
    QCoreApplication::sendEvent(fenster, &druck);
    QMouseEvent los(QEvent::MouseButtonRelease, QPointF(k.ort), global, k.knopf, Qt::NoButton,
                    Qt::NoModifier);
    los.setTimestamp(k.zeit + 2);
    QCoreApplication::sendEvent(fenster, &los);
}

QPoint aufDemFenster(int c, int r) {
    return Form1->imFeld->mapTo(Form1, mitte(c, r));
}

// Every click plays, also while a screen reader listens: a second click at once one pixel on
// (a hand's jitter) plays again, and so does a press action next to clicks.
TEST(Zugang, JederKlickSpieltAuchMitSchirmleser) {
    struct Fall {
        const char* was;
        bool hilfsmittel;
        QPoint versatz;
    };
    const std::vector<Fall> faelle{
        {"one pixel right", true, {1, 0}},
        {"one pixel left", true, {-1, 0}},
        {"same place", true, {0, 0}},
        {"one pixel right, no screen reader", false, {1, 0}},
    };
    quint64 zeit = 100000;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        std::optional<ZugangAn> an;
        if (f.hilfsmittel) {
            an.emplace();
        }
        bereite(Minen);
        zeit += 10000;
        const QPoint ort = aufDemFenster(3, 1);
        sendeKlick({ort, Qt::RightButton, zeit});
        ASSERT_TRUE(Spielfeld(3, 1).Markiert);
        sendeKlick({ort + f.versatz, Qt::RightButton, zeit + 30});
        EXPECT_FALSE(Spielfeld(3, 1).Markiert);
    }
    ZugangAn an;
    bereite(Minen);
    QAccessibleInterface* pfeil = QAccessible::queryAccessibleInterface(Form1->sb1);
    const QPoint ort = Form1->sb1->geometry().center();
    pfeil->actionInterface()->doAction(Druecken);
    EXPECT_TRUE(QTest::qWaitFor([] { return VersatzY == 1 % Hoehe; }, 2000));
    sendeKlick({ort, Qt::LeftButton, zeit + 10000});
    sendeKlick({ort + QPoint(1, 0), Qt::LeftButton, zeit + 10020});
    EXPECT_EQ(VersatzY, 3 % Hoehe);
    pfeil->actionInterface()->doAction(Druecken);
    EXPECT_TRUE(QTest::qWaitFor([] { return VersatzY == 4 % Hoehe; }, 2000));
}

// The status strip against an independent count of the board.
void pruefeStatusleiste() {
    int flaggen = 0;
    int geraeumt = 0;
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j) {
            flaggen += Spielfeld(i, j).Markiert ? 1 : 0;
            geraeumt += (Spielfeld(i, j).Aufgedeckt || Spielfeld(i, j).Markiert) ? 1 : 0;
        }
    }
    const int prozent = geraeumt * 100 / (Breite * Hoehe);
    ASSERT_EQ(Form1->laBomben->caption(), QStringLiteral("Minen: %1").arg(AnzahlMinen - flaggen));
    ASSERT_EQ(Form1->PBar1->position(), AnzahlMinen - flaggen);
    ASSERT_EQ(Form1->PBar2->position(), prozent);
    ASSERT_EQ(Form1->laGebiet->caption(), QString::fromUtf8("Ges\u00e4ubert: %1%").arg(prozent));
}

// The board cell a table cell shows, read from its description as a screen reader hears it.
Zelle ortAusBeschreibung(QAccessibleInterface* zelle) {
    static const QRegularExpression muster(QStringLiteral("Spalte (\\d+), Zeile (\\d+)$"));
    const auto treffer = muster.match(zelle->text(QAccessible::Description));
    EXPECT_TRUE(treffer.hasMatch()) << zelle->text(QAccessible::Description).toStdString();
    return {treffer.captured(1).toInt(), treffer.captured(2).toInt()};
}

class GanzesSpielMitAktionen : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(GanzesSpielMitAktionen, BisZumSiegUndZumVerlust) {
    const auto [groesse, dichte] = GetParam();
    const ZugangAn an;
    ASSERT_TRUE(QAccessible::isActive());
    std::mt19937 zufall(static_cast<unsigned>(groesse * 10 + dichte));
    ui::SpeedButton* pfeile[] = {Form1->sb1, Form1->sb2, Form1->sb3, Form1->sb4};

    testhilfe::neuesSpielMit(groesse, dichte);
    QAccessibleInterface* b = brett();
    // Round the table place by place, as a screen reader walks it, until nothing is hidden.
    for (int runde = 0; runde < 100 && SpielLaeuft; ++runde) {
        for (int k = 0; k < b->childCount() && SpielLaeuft; ++k) {
            QAccessibleInterface* zelle = b->child(k);
            if (zelle->text(QAccessible::Name) != QStringLiteral("verdeckt")) {
                continue;
            }
            const auto [c, r] = ortAusBeschreibung(zelle);
            tue(zelle, Spielfeld(c, r).Mine ? Markieren : Druecken);
            ASSERT_NE(zelle->text(QAccessible::Name), QStringLiteral("verdeckt")) << c << "," << r;
            ASSERT_NO_FATAL_FAILURE(pruefeStatusleiste());
            pfeile[zufall() % 4]->click();
        }
    }
    EXPECT_FALSE(SpielLaeuft);
    EXPECT_EQ(Form1->sbNeuesSpiel->caption(), QStringLiteral("Gewonnen!"));

    testhilfe::neuesSpielMit(groesse, dichte);
    for (int k = 0; k < b->childCount() && SpielLaeuft; ++k) {
        const auto [c, r] = ortAusBeschreibung(b->child(k));
        if (Spielfeld(c, r).Mine) {
            tue(b->child(k), Druecken);
            EXPECT_EQ(b->child(k)->text(QAccessible::Name), QStringLiteral("explodiert"));
        }
    }
    EXPECT_EQ(Form1->sbNeuesSpiel->caption(), QStringLiteral("Verloren!"));
    EXPECT_EQ(Form1->laBomben->caption(), QStringLiteral("Minen: %1").arg(AnzahlMinen));
}

INSTANTIATE_TEST_SUITE_P(DreiBretter, GanzesSpielMitAktionen,
                         testing::Values(std::tuple{0, 0}, std::tuple{1, 1}, std::tuple{2, 2}));

// A button's press action acts only where the mouse could, and however often it is called while
// its click waits, it clicks once.
TEST(Zugang, KnopfdruckNurWoDieMausKoennteUndNurEinmal) {
    bereite(Minen);
    QAccessibleInterface* links = QAccessible::queryAccessibleInterface(Form1->sb2);
    const int vorher = VersatzX;
    for (int k = 0; k < 10000; ++k) {
        links->actionInterface()->doAction(Druecken);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(VersatzX, (vorher + 1) % Breite);

    // Behind the info dialog nothing acts: no scroll, no new-game dialog over it.
    QAccessibleInterface* neu = QAccessible::queryAccessibleInterface(Form1->sbNeuesSpiel);
    bool form2 = false;
    EXPECT_TRUE(testhilfe::mitDialog(
        Form3, [] { Form1->sbInfo->click(); },
        [&] {
            links->actionInterface()->doAction(Druecken);
            neu->actionInterface()->doAction(Druecken);
            QCoreApplication::processEvents();
            form2 = Form2->isVisible();
            Form3->close();
        }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(form2);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(VersatzX, (vorher + 1) % Breite);
}

// A press action that opens a dialog must hand control back to the screen reader first: the
// dialog's own event loop would keep the caller waiting until the player closes it.
TEST(Zugang, DrueckenKehrtZurueckBevorDerDialogAufgeht) {
    bereite(Minen);
    const std::vector<std::pair<QWidget*, QDialog*>> faelle{{Form1->sbNeuesSpiel, Form2},
                                                            {Form1->sbInfo, Form3}};
    for (const auto& [knopf, dialog] : faelle) {
        SCOPED_TRACE(knopf->accessibleName().toStdString());
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(knopf);
        ASSERT_NE(i->actionInterface(), nullptr);
        EXPECT_EQ(i->actionInterface()->actionNames(), QStringList{Druecken});
        // Should the action wait in the dialog, this closes it from there and says so.
        bool gewartet = false;
        QTimer wache;
        wache.setSingleShot(true);
        QObject::connect(&wache, &QTimer::timeout, [&gewartet, dialog = dialog] {
            if (testhilfe::zeigtModal(dialog)) {
                gewartet = true;
                dialog->close();
            }
        });
        wache.start(0);
        i->actionInterface()->doAction(Druecken);
        wache.stop();
        EXPECT_FALSE(gewartet) << "the action waited for the dialog";
        EXPECT_FALSE(testhilfe::zeigtModal(dialog));
        // The dialog opens from the event loop, and the game is the same when it closes.
        const Stand davor = stand();
        bool geschlossen = false;
        EXPECT_TRUE(testhilfe::mitDialog(
            dialog,
            [&geschlossen] {
                EXPECT_TRUE(QTest::qWaitFor([&geschlossen] { return geschlossen; }, 2000));
            },
            [&geschlossen, dialog = dialog] {
                geschlossen = true;
                dialog->close();
            }));
        EXPECT_TRUE(stand() == davor);
    }

    // An arrow scrolls once its queued click runs; the dialog's buttons answer the same way.
    QAccessibleInterface* links = QAccessible::queryAccessibleInterface(Form1->sb2);
    const int vorher = VersatzX;
    links->actionInterface()->doAction(Druecken);
    EXPECT_EQ(VersatzX, vorher);
    EXPECT_TRUE(QTest::qWaitFor([&] { return VersatzX != vorher; }, 2000));
    EXPECT_EQ(VersatzX, (vorher + 1) % Breite);
    EXPECT_TRUE(testhilfe::mitDialog(
        Form2, [] { Form1->sbNeuesSpiel->click(); },
        [] {
            QAccessible::queryAccessibleInterface(Form2->SpeedButton2)
                ->actionInterface()
                ->doAction(Druecken);
            EXPECT_TRUE(testhilfe::zeigtModal(Form2));
        }));
    EXPECT_FALSE(testhilfe::zeigtModal(Form2));
    EXPECT_EQ(Form2->result(), QDialog::Rejected);
}

} // namespace
