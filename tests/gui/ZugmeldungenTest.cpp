// Screen-reader access in process: names, the board's table of cells, their actions and events.
#include "Hersteller.h"
#include "Hilfen.h"
#include "Orakel.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "game/Spielfeld.h"
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

using namespace game;
using testhilfe::klick;
using testhilfe::mitte;
using testhilfe::Zelle;
using ui::MouseButton;

namespace {

// Accessibility switched on for one test, as a listening screen reader switches it on. The
// public setActive does not do it in this Qt; the platform's does.
class ZugangAn {
  public:
    ZugangAn() { plattform()->setActive(true); }
    ~ZugangAn() { plattform()->setActive(false); }
    ZugangAn(const ZugangAn&) = delete;
    ZugangAn& operator=(const ZugangAn&) = delete;

  private:
    static QPlatformAccessibility* plattform() {
        QPlatformAccessibility* p = QGuiApplicationPrivate::platformIntegration()->accessibility();
        EXPECT_NE(p, nullptr);
        return p;
    }
};

QAccessibleInterface* brett() {
    return QAccessible::queryAccessibleInterface(Form1->imFeld);
}

QAccessibleTableInterface* tabelle() {
    QAccessibleInterface* b = brett();
    return b != nullptr ? b->tableInterface() : nullptr;
}

// The table position (row, column) at which board cell (c, r) is drawn, from the pixel centre.
std::pair<int, int> platzVon(int c, int r) {
    const QPoint m = mitte(c, r);
    return {m.y() / 22 - 1, m.x() / 22 - 1};
}

QAccessibleInterface* zelleVon(int c, int r) {
    const auto [zeile, spalte] = platzVon(c, r);
    return tabelle()->cellAt(zeile, spalte);
}

QString nameVon(int c, int r) {
    return zelleVon(c, r)->text(QAccessible::Name);
}

// A cell's action returns at once and plays once the event loop is back.
void tue(QAccessibleInterface* zelle, const QString& aktion) {
    ASSERT_NE(zelle->actionInterface(), nullptr);
    zelle->actionInterface()->doAction(aktion);
    QCoreApplication::processEvents();
}

const QString Druecken = QAccessibleActionInterface::pressAction();
const QString Markieren = QStringLiteral("Markieren");

// A 10 x 10 board with mines exactly where given, shown as after a new game.
void bereite(const std::vector<Zelle>& minen) {
    testhilfe::neuesSpielMit(0, 0);
    testhilfe::starteMitMinen(10, 10, minen);
    Form1->PBar1->setMax(AnzahlMinen);
    Form1->PBar1->setPosition(AnzahlMinen);
    Form1->laBomben->setCaption(QStringLiteral("Minen: %1").arg(AnzahlMinen));
    MausGedrueckt = false;
    Form1->zeichneFeld();
}

// Square (1, 1) and octagon (2, 1) with mines round them: octagon (2, 1) sees three of them,
// octagon (1, 2) two, octagon (4, 1) one; (7, 7) is far from all.
const std::vector<Zelle> Minen{{1, 1}, {3, 1}, {2, 2}};

// Everything a move can change, to compare the accessibility path with the pointer's.
struct Stand {
    std::vector<std::tuple<bool, bool>> zellen; // revealed, flagged
    int restMinen;
    bool spielLaeuft;
    QString knopf, minen, gebiet;
    int pbar1, pbar2;
    bool operator==(const Stand&) const = default;
};

Stand stand() {
    Stand s{{},
            RestMinen,
            SpielLaeuft,
            Form1->sbNeuesSpiel->caption(),
            Form1->laBomben->caption(),
            Form1->laGebiet->caption(),
            Form1->PBar1->position(),
            Form1->PBar2->position()};
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j) {
            s.zellen.emplace_back(Spielfeld(i, j).Aufgedeckt, Spielfeld(i, j).Markiert);
        }
    }
    return s;
}

// The events assistive technology would be sent, kept while a test listens.
struct Ereignis {
    QAccessible::Event art;
    QAccessibleInterface* quelle;
};
std::vector<Ereignis> ereignisse;

void fange(QAccessibleEvent* e) {
    ereignisse.push_back({e->type(), e->accessibleInterface()});
}

std::set<QAccessibleInterface*> quellen(QAccessible::Event art) {
    std::set<QAccessibleInterface*> s;
    for (const Ereignis& e : ereignisse) {
        if (e.art == art && e.quelle != nullptr && e.quelle->role() == QAccessible::Cell) {
            s.insert(e.quelle);
        }
    }
    return s;
}

QAccessibleInterface* meldungVon(QWidget* fenster) {
    QAccessibleInterface* f = QAccessible::queryAccessibleInterface(fenster);
    for (int k = 0; k < f->childCount(); ++k) {
        if (f->child(k)->role() == QAccessible::Notification) {
            return f->child(k);
        }
    }
    return nullptr;
}

std::vector<QAccessible::Event> artenVon(QAccessibleInterface* quelle) {
    std::vector<QAccessible::Event> arten;
    for (const Ereignis& e : ereignisse) {
        if (e.quelle == quelle) {
            arten.push_back(e.art);
        }
    }
    return arten;
}

class Lauscher : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QAccessible::isActive());
        ereignisse.clear();
        QAccessible::installUpdateHandler(fange);
    }
    void TearDown() override { QAccessible::installUpdateHandler(nullptr); }

  private:
    ZugangAn an_;
};

TEST(Zugang, JedesSteuerelementHatEinenDeutschenNamen) {
    const std::vector<std::pair<QWidget*, QString>> faelle{
        {Form1->sb1, "Nach oben"},
        {Form1->sb2, "Nach links"},
        {Form1->sb4, "Nach unten"},
        {Form1->sb3, "Nach rechts"},
        {Form1->sbInfo, "Info"},
        {Form1->PBar1, "Verbliebene Minen"},
        {Form1->PBar2, QString::fromUtf8("Ges\u00e4ubert")},
        {Form1->imFeld, "Spielfeld"},
        {Form2->rgGroesse, QString::fromUtf8("Gr\u00f6\u00dfe")},
        {Form2->rgBomben, "Minen"},
        {Form2->rgGroesse->button(0), "10 mal 10 Felder"},
        {Form2->rgGroesse->button(1), "18 mal 18 Felder"},
        {Form2->rgGroesse->button(2), "24 mal 24 Felder"},
        {Form2->rgBomben->button(0), "10 Prozent"},
        {Form2->rgBomben->button(1), "15 Prozent"},
        {Form2->rgBomben->button(2), "20 Prozent"},
        {Form2->SpeedButton1, "OK"},
        {Form2->SpeedButton2, "Abbrechen"},
        {Form3->Memo1, "Spielregeln"},
        {Form3->Label1, QStringLiteral("Webseite: " OKTAQUAD_HOST)},
        {Form3->Label2, QStringLiteral("E-Mail: " OKTAQUAD_MAIL)},
        {Form1, "Oktaquad"},
        {Form2, "Neues Spiel"},
        {Form3, "Info"},
    };
    for (const auto& [steuerelement, name] : faelle) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(steuerelement);
        ASSERT_NE(i, nullptr) << name.toStdString();
        EXPECT_EQ(i->text(QAccessible::Name), name);
    }
}

TEST(Zugang, ZaehlerUndNeuesSpielLesenIhrenLebendenText) {
    bereite(Minen);
    const auto lies = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    for (QWidget* w :
         std::initializer_list<QWidget*>{Form1->laBomben, Form1->laGebiet, Form1->sbNeuesSpiel}) {
        EXPECT_TRUE(w->accessibleName().isEmpty());
    }
    klick(MouseButton::Right, mitte(1, 1));
    klick(MouseButton::Left, mitte(7, 7));
    EXPECT_EQ(lies(Form1->laBomben), QStringLiteral("Minen: 2"));
    EXPECT_EQ(lies(Form1->laGebiet), Form1->laGebiet->caption());
    EXPECT_NE(Form1->laGebiet->caption(), QString::fromUtf8("Ges\u00e4ubert: 0%"));
    klick(MouseButton::Left, mitte(2, 2));
    EXPECT_EQ(lies(Form1->sbNeuesSpiel), QStringLiteral("Verloren!"));
}

class Tabelle : public testing::TestWithParam<int> {};

TEST_P(Tabelle, ZeilenUndSpaltenDesBildschirms) {
    const int n = std::array{10, 18, 24}[static_cast<std::size_t>(GetParam())];
    testhilfe::neuesSpielMit(GetParam(), 0);
    QAccessibleInterface* b = brett();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->role(), QAccessible::Table);
    EXPECT_EQ(b->text(QAccessible::Name), QStringLiteral("Spielfeld"));
    QAccessibleTableInterface* t = b->tableInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), n);
    EXPECT_EQ(t->columnCount(), n);
    EXPECT_EQ(b->childCount(), n * n);
    // Outside the table: a cell that is no cell, since Qt's bridge uses what it gets unchecked.
    for (const auto& [zeile, spalte] : {std::pair(n, 0), std::pair(0, n), std::pair(-1, 0)}) {
        QAccessibleInterface* nirgends = t->cellAt(zeile, spalte);
        ASSERT_NE(nirgends, nullptr);
        EXPECT_FALSE(nirgends->isValid());
        EXPECT_TRUE(nirgends->state().invalid);
        EXPECT_EQ(nirgends->text(QAccessible::Name), QString());
        EXPECT_EQ(nirgends->tableCellInterface()->rowExtent(), 0);
        EXPECT_EQ(nirgends->tableCellInterface()->rowIndex(), -1);
        EXPECT_FALSE(nirgends->tableCellInterface()->isSelected());
        EXPECT_EQ(b->indexOfChild(nirgends), -1);
    }
    EXPECT_EQ(b->child(n * n), nullptr);

    const std::vector<std::pair<int, int>> plaetze{{0, 0}, {0, n - 1}, {n - 1, 0}, {3, 5}};
    for (const auto& [zeile, spalte] : plaetze) {
        SCOPED_TRACE(testing::Message() << zeile << "," << spalte);
        QAccessibleInterface* z = t->cellAt(zeile, spalte);
        ASSERT_NE(z, nullptr);
        EXPECT_TRUE(z->isValid());
        EXPECT_EQ(z->role(), QAccessible::Cell);
        EXPECT_EQ(z->object(), nullptr);
        EXPECT_EQ(z->parent(), b);
        EXPECT_EQ(b->child(zeile * n + spalte), z); // made once, then the same
        EXPECT_EQ(t->cellAt(zeile, spalte), z);
        EXPECT_EQ(b->indexOfChild(z), zeile * n + spalte);
        QAccessibleTableCellInterface* zi = z->tableCellInterface();
        ASSERT_NE(zi, nullptr);
        EXPECT_EQ(zi->rowIndex(), zeile);
        EXPECT_EQ(zi->columnIndex(), spalte);
        EXPECT_EQ(zi->table(), b);
        ASSERT_NE(z->actionInterface(), nullptr);
        EXPECT_EQ(z->actionInterface()->actionNames(), (QStringList{Druecken, Markieren}));

        // Its square on the screen, 22 pixels round the centre the pointer would use.
        const QPoint mitteGlobal =
            Form1->imFeld->mapToGlobal(QPoint((spalte + 1) * 22, (zeile + 1) * 22));
        EXPECT_EQ(z->rect(), QRect(mitteGlobal - QPoint(11, 11), QSize(22, 22)));
        EXPECT_EQ(b->childAt(mitteGlobal.x(), mitteGlobal.y()), z);
        EXPECT_EQ(b->childAt(mitteGlobal.x() + 10, mitteGlobal.y() - 11), z);
    }
    // The bare margin round the board is no cell.
    const QPoint rand = Form1->imFeld->mapToGlobal(QPoint(5, 5));
    EXPECT_EQ(b->childAt(rand.x(), rand.y()), nullptr);
    const QPoint jenseits = Form1->imFeld->mapToGlobal(QPoint((n + 1) * 22 + 11, 30));
    EXPECT_EQ(b->childAt(jenseits.x(), jenseits.y()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(DreiGroessen, Tabelle, testing::Values(0, 1, 2));

TEST(Zugang, ZellnamenSagenWasDasAugeSieht) {
    bereite(Minen);
    ASSERT_EQ(testhilfe::minenUmOrakel(2, 1), 3);
    ASSERT_EQ(testhilfe::minenUmOrakel(1, 2), 2);
    ASSERT_EQ(testhilfe::minenUmOrakel(4, 1), 1);
    ASSERT_EQ(testhilfe::minenUmOrakel(7, 7), 0);
    // Scrolled, so that table places and board cells differ.
    Form1->sb2->click();
    Form1->sb2->click();
    Form1->sb1->click();

    EXPECT_EQ(nameVon(7, 7), QStringLiteral("verdeckt"));
    klick(MouseButton::Right, mitte(1, 1));
    klick(MouseButton::Right, mitte(9, 9));
    for (const Zelle& z : std::vector<Zelle>{{7, 7}, {2, 1}, {1, 2}, {4, 1}}) {
        klick(MouseButton::Left, mitte(z.first, z.second));
    }
    ASSERT_TRUE(SpielLaeuft);

    struct Fall {
        Zelle zelle;
        const char* waehrend;
        const char* danach; // after the loss on (2, 2)
    };
    const std::vector<Fall> faelle{
        {{1, 1}, "markiert", "markiert"},
        {{9, 9}, "markiert", "Fehlmarkierung"},
        {{3, 1}, "verdeckt", "Mine"},
        {{2, 2}, "verdeckt", "explodiert"},
        {{7, 7}, "leer", "leer"},
        {{2, 1}, "3", "3"},
        {{1, 2}, "2", "2"},
        {{4, 1}, "1", "1"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(nameVon(f.zelle.first, f.zelle.second), QString::fromUtf8(f.waehrend))
            << f.zelle.first << "," << f.zelle.second;
    }
    klick(MouseButton::Left, mitte(2, 2));
    ASSERT_FALSE(SpielLaeuft);
    for (const Fall& f : faelle) {
        EXPECT_EQ(nameVon(f.zelle.first, f.zelle.second), QString::fromUtf8(f.danach))
            << f.zelle.first << "," << f.zelle.second;
    }

    // The description gives the longer meaning where there is one, then the shape and the
    // cell's own place, whatever the scrolling.
    const std::vector<std::pair<Zelle, const char*>> beschreibungen{
        {{2, 1}, "3 Minen in der N\u00e4he, Achteck, auf dem Brett Spalte 2, Zeile 1"},
        {{1, 2}, "2 Minen in der N\u00e4he, Achteck, auf dem Brett Spalte 1, Zeile 2"},
        {{4, 1}, "1 Mine in der N\u00e4he, Achteck, auf dem Brett Spalte 4, Zeile 1"},
        {{2, 2}, "explodierte Mine, Quadrat, auf dem Brett Spalte 2, Zeile 2"},
        {{9, 9}, "falsch markiert, Quadrat, auf dem Brett Spalte 9, Zeile 9"},
        {{1, 1}, "Quadrat, auf dem Brett Spalte 1, Zeile 1"},
        {{3, 1}, "Quadrat, auf dem Brett Spalte 3, Zeile 1"},
        {{7, 7}, "Quadrat, auf dem Brett Spalte 7, Zeile 7"},
    };
    for (const auto& [zelle, beschreibung] : beschreibungen) {
        EXPECT_EQ(zelleVon(zelle.first, zelle.second)->text(QAccessible::Description),
                  QString::fromUtf8(beschreibung))
            << zelle.first << "," << zelle.second;
    }
    // Revealed cells stay available to a screen reader.
    EXPECT_FALSE(zelleVon(7, 7)->state().disabled);
    EXPECT_FALSE(zelleVon(2, 2)->state().disabled);
}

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

TEST_F(Lauscher, ScrollenWechseltDieZelleAnEinemPlatz) {
    bereite(Minen);
    klick(MouseButton::Right, mitte(1, 1));
    QAccessibleTableInterface* t = tabelle();
    QAccessibleInterface* ecke = t->cellAt(0, 0);
    QAccessibleInterface* daneben = t->cellAt(0, 1);
    const QRect ort = ecke->rect();
    EXPECT_EQ(daneben->text(QAccessible::Name), QStringLiteral("verdeckt"));
    EXPECT_EQ(ecke->text(QAccessible::Name), QStringLiteral("markiert"));
    EXPECT_EQ(ecke->text(QAccessible::Description),
              QStringLiteral("Quadrat, auf dem Brett Spalte 1, Zeile 1"));
    ereignisse.clear();

    // Scrolled the way a screen reader user would: the arrow's own press action.
    QAccessibleInterface* links = QAccessible::queryAccessibleInterface(Form1->sb2);
    links->actionInterface()->doAction(Druecken);
    ASSERT_TRUE(QTest::qWaitFor([] { return VersatzX == 1; }, 2000)) << VersatzX;

    EXPECT_EQ(t->cellAt(0, 0), ecke);
    EXPECT_EQ(ecke->rect(), ort);
    EXPECT_EQ(ecke->text(QAccessible::Description),
              QStringLiteral("Achteck, auf dem Brett Spalte 10, Zeile 1"));
    EXPECT_EQ(ecke->text(QAccessible::Name), QStringLiteral("verdeckt"));
    EXPECT_EQ(daneben->text(QAccessible::Name), QStringLiteral("markiert"));
    // The table tells once that its cells changed, and the scroll is said.
    EXPECT_EQ(artenVon(brett()), std::vector{QAccessible::TableModelChanged});
    EXPECT_EQ(meldungVon(Form1)->text(QAccessible::Name),
              QStringLiteral("Nach links gerollt, oben links auf dem Brett Spalte 10, Zeile 1"));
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

TEST_F(Lauscher, ZellenGehenMitDemBrettUndMitSeinerGroesse) {
    testhilfe::neuesSpielMit(0, 0);
    const QAccessible::Id klein = QAccessible::uniqueId(tabelle()->cellAt(9, 9));
    ASSERT_NE(QAccessible::accessibleInterface(klein), nullptr);
    testhilfe::neuesSpielMit(1, 0);
    EXPECT_EQ(QAccessible::accessibleInterface(klein), nullptr);
    EXPECT_EQ(brett()->childCount(), 18 * 18);
    QAccessibleInterface* gross = tabelle()->cellAt(17, 17);
    ASSERT_NE(gross, nullptr);
    EXPECT_TRUE(gross->isValid());

    // The board's interface going takes its cells along; the next question builds anew.
    const QAccessible::Id zelle = QAccessible::uniqueId(gross);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(brett()));
    EXPECT_EQ(QAccessible::accessibleInterface(zelle), nullptr);
    ASSERT_NE(tabelle(), nullptr);
    EXPECT_EQ(tabelle()->rowCount(), 18);
    EXPECT_EQ(tabelle()->cellAt(17, 17)->text(QAccessible::Name), QStringLiteral("verdeckt"));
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

// A bare interface, registered only to see which id the cache hands out next.
class Sonde : public QAccessibleInterface {
  public:
    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override { return {}; }
};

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

// Every boundary at every offset, however far outside the text, answers at once with a piece of
// the text that holds the offset clamped into it: Qt's own answer loops for ever at the end of a
// text for sentences.
TEST(Zugang, TextgrenzenFuerJedenVersatz) {
    Form3->show();
    const std::vector<QWidget*> texte{Form3->Memo1, Form1->PBar1, Form1->PBar2};
    for (QWidget* w : texte) {
        QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(w)->textInterface();
        ASSERT_NE(t, nullptr);
        const int n = t->characterCount();
        ASSERT_GT(n, 0);
        const QString ganz = t->text(0, n);
        for (const auto art :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
            for (const int versatz : {INT_MIN, -1, 0, 1, n / 2, n - 1, n, n + 1, INT_MAX}) {
                SCOPED_TRACE(std::to_string(art) + " at " + std::to_string(versatz));
                int a = -5;
                int e = -5;
                const QString bei = t->textAtOffset(versatz, art, &a, &e);
                ASSERT_TRUE(a >= 0 && a < e && e <= n) << a << ".." << e;
                EXPECT_EQ(bei, ganz.mid(a, e - a));
                const int o = std::clamp(versatz, 0, n - 1);
                EXPECT_TRUE(a <= o && o < e) << a << ".." << e;
                const QString vor = t->textBeforeOffset(versatz, art, &a, &e);
                EXPECT_TRUE(0 <= a && a <= e && e <= n && vor == ganz.mid(a, e - a));
                const QString nach = t->textAfterOffset(versatz, art, &a, &e);
                EXPECT_TRUE(0 <= a && a <= e && e <= n && nach == ganz.mid(a, e - a));
            }
        }
        EXPECT_EQ(t->characterRect(INT_MAX), QRect());
        EXPECT_EQ(t->characterRect(-1), QRect());
    }
    Form3->hide();
}

// The rules as a screen reader's review reads them: the whole text as one line, whatever is
// scrolled into view; each character where the box paints it, nowhere while it is out of view,
// and every point of a painted character leads back to it.
TEST(Zugang, RegelnGanzUndJedesZeichenWoEsGemaltIst) {
    Form3->show();
    ui::Memo* memo = Form3->Memo1;
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(memo)->textInterface();
    ASSERT_NE(t, nullptr);
    QScrollBar* rollen = memo->verticalScrollBar();
    ASSERT_GT(rollen->maximum(), 0) << "the rules fit the box: nothing is out of view";
    std::vector<bool> gemalt(static_cast<std::size_t>(t->characterCount()), false);
    for (const int oben : {rollen->minimum(), rollen->maximum()}) {
        SCOPED_TRACE(oben);
        rollen->setValue(oben);
        int a = -1;
        int e = -1;
        EXPECT_EQ(t->textAtOffset(t->characterCount() / 2, QAccessible::LineBoundary, &a, &e),
                  memo->lines().join(QLatin1Char('\n')));
        EXPECT_EQ(a, 0);
        EXPECT_EQ(e, t->characterCount());
        const QImage bild = memo->viewport()->grab().toImage();
        const QColor grund = bild.pixelColor(bild.width() - 1, bild.height() - 1);
        const QPoint ursprung = memo->viewport()->mapToGlobal(QPoint(0, 0));
        int sichtbar = 0;
        for (int k = 0; k < t->characterCount(); ++k) {
            const QRect r = t->characterRect(k);
            if (r.isEmpty()) {
                continue;
            }
            ++sichtbar;
            gemalt[static_cast<std::size_t>(k)] = true;
            const QRect aufDemBild = r.translated(-ursprung);
            ASSERT_TRUE(bild.rect().contains(aufDemBild)) << "character " << k;
            EXPECT_EQ(t->offsetAtPoint(r.center()), k) << "character " << k;
            // A letter's place holds some of its ink.
            if (t->text(k, k + 1).at(0).isLetterOrNumber()) {
                bool tinte = false;
                for (int y = aufDemBild.top(); y <= aufDemBild.bottom() && !tinte; ++y) {
                    for (int x = aufDemBild.left(); x <= aufDemBild.right() && !tinte; ++x) {
                        tinte = bild.pixelColor(x, y) != grund;
                    }
                }
                EXPECT_TRUE(tinte)
                    << "character " << k << " is not painted at " << r.x() << "," << r.y();
            }
        }
        EXPECT_GT(sichtbar, 0);
        EXPECT_LT(sichtbar, t->characterCount()) << "lines out of view have a place";
    }
    EXPECT_TRUE(std::all_of(gemalt.begin(), gemalt.end(), [](bool g) { return g; }))
        << "a character is painted at neither end of the box";
    EXPECT_EQ(t->offsetAtPoint(QPoint(-1000, -1000)), -1);
    rollen->setValue(rollen->minimum());
    Form3->hide();
}

TEST(Zugang, OhneHilfsmittelEntstehtNichts) {
    ASSERT_FALSE(QAccessible::isActive());
    const auto spiele = [] {
        testhilfe::neuesSpielMit(1, 0);
        Form1->sb2->click();
        klick(MouseButton::Right, mitte(1, 1));
        klick(MouseButton::Left, mitte(5, 6));
        testhilfe::neuesSpielMit(0, 0);
        Form1->sb1->click();
        klick(MouseButton::Left, mitte(3, 3));
    };
    spiele(); // whatever Qt itself keeps for the windows is made here
    const QAccessible::Id erste = QAccessible::registerAccessibleInterface(new Sonde);
    spiele();
    const QAccessible::Id zweite = QAccessible::registerAccessibleInterface(new Sonde);
    EXPECT_EQ(zweite, erste + 1) << "interfaces were built while nobody listened";
    QAccessible::deleteAccessibleInterface(erste);
    QAccessible::deleteAccessibleInterface(zweite);
}

// The windows as a screen reader meets them: what each is, and which one waits on the player.
TEST(Zugang, FensterHabenIhreRolle) {
    const std::vector<std::tuple<QWidget*, QAccessible::Role, const char*>> faelle{
        {Form1, QAccessible::Window, "Oktaquad"},
        {Form2, QAccessible::Dialog, "Neues Spiel"},
        {Form3, QAccessible::Dialog, "Info"},
    };
    for (const auto& [fenster, rolle, name] : faelle) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(fenster);
        ASSERT_NE(i, nullptr) << name;
        EXPECT_EQ(i->role(), rolle) << name;
        EXPECT_EQ(i->text(QAccessible::Name), QString::fromUtf8(name));
        EXPECT_FALSE(i->state().modal) << name;
    }
    bool modal = false;
    EXPECT_TRUE(testhilfe::mitDialog(
        Form3, [] { Form1->sbInfo->click(); },
        [&] {
            modal = QAccessible::queryAccessibleInterface(Form3)->state().modal;
            Form3->close();
        }));
    EXPECT_TRUE(modal);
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

// What a screen reader takes for the focused object: the board's cell acted on last.
QAccessibleInterface* fokussierteZelle() {
    QAccessibleInterface* gefunden = nullptr;
    for (int k = 0; k < brett()->childCount(); ++k) {
        if (brett()->child(k)->state().focused) {
            EXPECT_EQ(gefunden, nullptr) << "two cells hold the focus";
            gefunden = brett()->child(k);
        }
    }
    EXPECT_EQ(brett()->focusChild(), gefunden);
    return gefunden;
}

// The main window made active, as the window system does when it is shown or a dialog goes.
// Qt's offscreen platform gives its windows the input focus but does not make them the active
// window of the widgets.
void aktiviereHauptfenster() {
    QApplication::setActiveWindow(Form1);
    EXPECT_TRUE(Form1->isActiveWindow());
}

TEST_F(Lauscher, DieZuletztGespielteZelleHatDenFokus) {
    bereite(Minen);
    aktiviereHauptfenster();
    EXPECT_TRUE(brett()->state().focusable);
    EXPECT_FALSE(brett()->state().focused) << "the focused state is the cell's alone";

    // The pointer moves the focus to the cell it played, wherever the board has scrolled.
    Form1->sb3->click();
    klick(MouseButton::Right, mitte(9, 9));
    EXPECT_EQ(fokussierteZelle(), zelleVon(9, 9));
    EXPECT_TRUE(fokussierteZelle()->state().focusable);
    EXPECT_EQ(artenVon(zelleVon(9, 9)), std::vector{QAccessible::Focus});
    // A click that plays no cell leaves it there.
    klick(MouseButton::Left, 11, 11);
    EXPECT_EQ(fokussierteZelle(), zelleVon(9, 9));

    // So does an action, which the pointer's path carries out; a second move on the cell that
    // has the focus tells no new focus.
    ereignisse.clear();
    tue(zelleVon(7, 7), Druecken);
    EXPECT_EQ(fokussierteZelle(), zelleVon(7, 7));
    tue(zelleVon(9, 9), Markieren);
    tue(zelleVon(9, 9), Markieren);
    EXPECT_EQ(fokussierteZelle(), zelleVon(9, 9));
    std::vector<QAccessibleInterface*> fokus;
    for (const Ereignis& e : ereignisse) {
        if (e.art == QAccessible::Focus) {
            fokus.push_back(e.quelle);
        }
    }
    EXPECT_EQ(fokus, (std::vector{zelleVon(7, 7), zelleVon(9, 9)}));

    // Scrolling keeps the focus at its place of the table, as it does for the pointer.
    QAccessibleInterface* platz = zelleVon(9, 9);
    Form1->sb1->click();
    EXPECT_EQ(fokussierteZelle(), platz);
}

TEST_F(Lauscher, NachEinemDialogKommtDerFokusZurueck) {
    bereite(Minen);
    aktiviereHauptfenster();
    klick(MouseButton::Left, mitte(7, 7));
    QAccessibleInterface* zelle = zelleVon(7, 7);
    ASSERT_EQ(fokussierteZelle(), zelle);

    bool ohneFokus = false;
    EXPECT_TRUE(testhilfe::mitDialog(
        Form3, [] { Form1->sbInfo->click(); },
        [&] {
            QApplication::setActiveWindow(Form3); // as the window system does
            ohneFokus = !zelle->state().focused && brett()->focusChild() == nullptr;
            ereignisse.clear();
            Form3->close();
        }));
    EXPECT_TRUE(ohneFokus) << "a cell kept the focus behind the dialog";
    // The main window is active again: its cell is told to have the focus once more.
    aktiviereHauptfenster();
    EXPECT_TRUE(QTest::qWaitFor([zelle] { return !artenVon(zelle).empty(); }, 1000));
    EXPECT_EQ(artenVon(zelle), std::vector{QAccessible::Focus});
    EXPECT_EQ(fokussierteZelle(), zelle);

    // A new game of another size starts at the top-left cell.
    testhilfe::neuesSpielMit(1, 0);
    aktiviereHauptfenster();
    EXPECT_TRUE(QTest::qWaitFor([] { return brett()->child(0)->state().focused; }, 1000));
    EXPECT_EQ(fokussierteZelle(), brett()->child(0));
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
