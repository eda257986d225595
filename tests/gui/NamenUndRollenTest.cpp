// What a screen reader names: every control by a German name, the counters and the new game
// button by their live text, the windows by their role; and nothing is built while none listens.
#include "Hersteller.h"
#include "Hilfen.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "ZugangHilfen.h"

#include <QAccessible>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <initializer_list>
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

TEST(Zugang, JedesSteuerelementHatEinenDeutschenNamen) {
    // The expected name may differ from the painted text: the box titled with blanks around its
    // word answers without them, and the item shown as 10x10 is read as "10 mal 10 Felder".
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
        // The query builds the interface on first use and Qt's cache keeps it, so nothing is
        // deleted here. ASSERT, because the name check below dereferences the pointer.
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
    // A fixed accessible name would take the place of the text and go stale with the next move, so
    // these three must have none.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Form1->laBomben, Form1->laGebiet, Form1->sbNeuesSpiel}) {
        EXPECT_TRUE(w->accessibleName().isEmpty());
    }
    klick(MouseButton::Right, mitte(1, 1));
    klick(MouseButton::Left, mitte(7, 7));
    // The flag on (1, 1) takes one off the counter: three remaining mines become two.
    EXPECT_EQ(lies(Form1->laBomben), QStringLiteral("Minen: 2"));
    EXPECT_EQ(lies(Form1->laGebiet), Form1->laGebiet->caption());
    // The caption must have left its start value, or the comparison above would also pass after a
    // reveal that changed nothing.
    EXPECT_NE(Form1->laGebiet->caption(), QString::fromUtf8("Ges\u00e4ubert: 0%"));
    // The mine at (2, 2) comes last, as hitting it ends the game.
    klick(MouseButton::Left, mitte(2, 2));
    EXPECT_EQ(lies(Form1->sbNeuesSpiel), QStringLiteral("Verloren!"));
}

// A bare interface, registered only to see which id the cache hands out next.
class Sonde : public QAccessibleInterface {
  public:
    bool isValid() const override { return true; }
    // With no object behind it, no object's destruction removes the probe from the cache; it has
    // to be deleted by its id.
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

// The cache numbers interfaces in sequence, so two probes registered around a round of play show
// what was registered between them: after id n the second probe gets n + 1 if nothing was, n + 3
// if two interfaces were.
TEST(Zugang, OhneHilfsmittelEntstehtNichts) {
    // With an assistive tool active, interfaces would rightly be built and the ids would prove
    // nothing.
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
    // Deleting by id also frees the probe, which the cache has owned since its registration.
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
        // No window is open as a modal dialog yet, so even the two with the dialog role report no
        // modal state.
        EXPECT_FALSE(i->state().modal) << name;
    }
    // Set only inside the callback, so a dialog that never opens fails the test too. The state is
    // read before close(), as it holds only while the dialog is up.
    bool modal = false;
    EXPECT_TRUE(testhilfe::mitDialog(
        Form3, [] { Form1->sbInfo->click(); },
        [&] {
            modal = QAccessible::queryAccessibleInterface(Form3)->state().modal;
            Form3->close();
        }));
    EXPECT_TRUE(modal);
}

} // namespace
