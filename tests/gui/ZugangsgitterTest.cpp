// The platform's accessible grid on its own, with a small grid of made-up cells.
#include "platform/AccessibleGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Cells of 10 x 20 pixels from (5, 5) on, with a gap of 2 pixels between columns.
struct Modell : ui::GridCells {
    // The model can be resized while the grid is in use: a test writes here directly and the grid
    // gets no call about it.
    int zeilen = 2;
    int spalten = 3;
    // Each action that reaches the model, in order, as row, column and action id; it shows when an
    // action was played as well as which.
    std::vector<std::tuple<int, int, QString>> gespielt;

    int rowCount() const override { return zeilen; }
    int columnCount() const override { return spalten; }
    QString name(int r, int c) const override { return QStringLiteral("z%1s%2").arg(r).arg(c); }
    QString description(int, int) const override { return QStringLiteral("Feld"); }
    // In the widget's own coordinates. Columns start at x = 5, 17 and 29; column 1 covers 17 to
    // 26, which leaves 27 and 28 free. Rows touch.
    QRect area(int r, int c) const override { return {5 + c * 12, 5 + r * 20, 10, 20}; }
    QStringList actions() const override { return {QStringLiteral("Press"), QStringLiteral("B")}; }
    // Name and description both differ from the id, so a test can tell which of the three came
    // back: "B" gives "b" and "BB".
    QString actionName(const QString& a) const override { return a.toLower(); }
    QString actionDescription(const QString& a) const override { return a + a; }
    void doAction(int r, int c, const QString& a) override { gespielt.emplace_back(r, c, a); }
};

class Gitter : public testing::Test {
  protected:
    void SetUp() override {
        plattform()->setActive(true);
        fenster_.resize(100, 100);
        feld_ = new QWidget(&fenster_);
        // Set off from the window's corner, so that window coordinates taken for the widget's own
        // would miss the cells.
        feld_->setGeometry(10, 10, 60, 60);
        auto m = std::make_unique<Modell>();
        // Taken before the move, which leaves `m` null. The pointer does not own the model.
        modell_ = m.get();
        grid_ = new ui::AccessibleGrid(feld_, std::move(m));
        fenster_.show();
        QApplication::setActiveWindow(&fenster_);
    }
    // Runs before the fixture's members are destroyed, so the window still exists when the
    // process-wide switch goes off.
    void TearDown() override { plattform()->setActive(false); }

    static QPlatformAccessibility* plattform() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
    QAccessibleInterface* tabelle() const { return QAccessible::queryAccessibleInterface(feld_); }

    QWidget fenster_;
    QWidget* feld_ = nullptr;
    Modell* modell_ = nullptr;
    ui::AccessibleGrid* grid_ = nullptr;
};

TEST_F(Gitter, ZellenStehenWoDasModellSieSagt) {
    QAccessibleInterface* t = tabelle();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(ui::AccessibleGrid::of(feld_), grid_);
    EXPECT_EQ(t->role(), QAccessible::Table);
    EXPECT_EQ(t->childCount(), 6);
    QAccessibleInterface* z = t->tableInterface()->cellAt(1, 2);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->text(QAccessible::Name), QStringLiteral("z1s2"));
    EXPECT_EQ(z->text(QAccessible::Description), QStringLiteral("Feld"));
    // The top left pixel of cell (1, 2): 5 + 2 * 12 = 29 and 5 + 1 * 20 = 25, mapped because
    // accessible rectangles are in screen coordinates.
    const QPoint ecke = feld_->mapToGlobal(QPoint(29, 25));
    EXPECT_EQ(z->rect(), QRect(ecke, QSize(10, 20)));
    // The last pixel inside 10 x 20.
    EXPECT_EQ(t->childAt(ecke.x() + 9, ecke.y() + 19), z);
    // Between two columns lies no cell.
    const QPoint luecke = feld_->mapToGlobal(QPoint(28, 30));
    // y = 30 lies within row 1 (25 to 44), so only the column gap can give null here.
    EXPECT_EQ(t->childAt(luecke.x(), luecke.y()), nullptr);

    QAccessibleActionInterface* a = z->actionInterface();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->localizedActionName(QStringLiteral("B")), QStringLiteral("b"));
    EXPECT_EQ(a->localizedActionDescription(QStringLiteral("B")), QStringLiteral("BB"));
    EXPECT_EQ(a->localizedActionName(QStringLiteral("C")), QString());
    a->doAction(QStringLiteral("C")); // not offered: not passed on
    a->doAction(QStringLiteral("B"));
    EXPECT_TRUE(modell_->gespielt.empty()) << "played before the call returned";
    // While it waits, more calls are dropped: a flood costs nothing that stays.
    a->doAction(QStringLiteral("B"));
    a->doAction(QStringLiteral("Press"));
    QCoreApplication::processEvents();
    // Only the first offered action was kept. "C" came before it and did not take the waiting
    // place, or "B" would have been dropped.
    EXPECT_EQ(modell_->gespielt, (std::vector{std::tuple(1, 2, QStringLiteral("B"))}));
    a->doAction(QStringLiteral("Press"));
    QCoreApplication::processEvents();
    EXPECT_EQ(modell_->gespielt.size(), 2u) << "once played, the cell takes actions again";
}

TEST_F(Gitter, EinGitterAndererGroesseBeginntOben) {
    EXPECT_TRUE(grid_->setCurrentCell(1, 2));
    EXPECT_FALSE(grid_->setCurrentCell(1, 2)) << "the focus was told twice";
    EXPECT_TRUE(tabelle()->tableInterface()->cellAt(1, 2)->state().focused);
    // The id is kept instead of the pointer, since it can still be looked up after its interface
    // is gone.
    const QAccessible::Id alt = QAccessible::uniqueId(tabelle()->tableInterface()->cellAt(1, 2));

    modell_->zeilen = 4;
    EXPECT_EQ(grid_->currentCell(), std::pair(0, 0));
    EXPECT_EQ(tabelle()->childCount(), 12);
    EXPECT_TRUE(tabelle()->tableInterface()->cellAt(0, 0)->state().focused);
    // (1, 2) also exists in the 4 x 3 grid, so null means the old cell was dropped, not that its
    // position fell outside.
    EXPECT_EQ(QAccessible::accessibleInterface(alt), nullptr) << "a cell of the old size stayed";
    EXPECT_EQ(tabelle()->focusChild(), tabelle()->tableInterface()->cellAt(0, 0));

    // A hidden window's grid has no focused cell.
    fenster_.hide();
    EXPECT_FALSE(tabelle()->tableInterface()->cellAt(0, 0)->state().focused);
    EXPECT_EQ(tabelle()->focusChild(), nullptr);
    // (3, 1) is in range and is not the current cell, so the refusal comes from the hidden window.
    EXPECT_FALSE(grid_->setCurrentCell(3, 1));
}

} // namespace
