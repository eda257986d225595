// A control as a table of cells for assistive technology, with a focused cell.
#include "platform/AccessibleGrid.h"

#include "platform/AccessibleLeaf.h"
#include "platform/ScreenReaderRepeat.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHash>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace ui {

namespace {

QHash<const QWidget*, AccessibleGrid*>& gitter() {
    static QHash<const QWidget*, AccessibleGrid*> alle;
    return alle;
}

// The control's window is the one the player works in, so its cell may hold the focus.
bool hatFokus(const QWidget* control) {
    return control->isVisible() && control->window()->isActiveWindow();
}

class Tabelle;

// One place of the table. It describes whatever the program shows there now.
class Zelle : public detail::AccessibleLeaf,
              public QAccessibleActionInterface,
              public QAccessibleTableCellInterface {
  public:
    Zelle(Tabelle* tabelle, int zeile, int spalte)
        : tabelle_(tabelle), zeile_(zeile), spalte_(spalte) {}

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    // Cells stay enabled whatever they show: a screen reader would call a disabled one
    // unavailable.
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    QString localizedActionName(const QString& name) const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return isValid() ? spalte_ : -1; }
    int rowIndex() const override { return isValid() ? zeile_ : -1; }
    int columnExtent() const override { return isValid() ? 1 : 0; }
    int rowExtent() const override { return isValid() ? 1 : 0; }
    QAccessibleInterface* table() const override;

  private:
    Tabelle* tabelle_;
    int zeile_;
    int spalte_;
    bool wartet_ = false; // an action of it waits to be played
};

// The control: cells are made on first use and released when the control's interface goes or
// the grid changes its size.
class Tabelle : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit Tabelle(AccessibleGrid* grid)
        : QAccessibleWidget(grid->control(), QAccessible::Table), grid_(grid) {}
    ~Tabelle() override;

    AccessibleGrid* grid() const { return grid_; }
    GridCells& zellen() const { return grid_->cells(); }
    QWidget* control() const { return grid_->control(); }

    QAccessible::State state() const override {
        // Focusable, but the focused state is its current cell's alone: a client that looks
        // for the focused object stops at the first one it meets.
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        s.focused = false;
        return s;
    }
    QAccessibleInterface* focusChild() const override {
        if (!hatFokus(widget())) {
            return nullptr;
        }
        const auto [zeile, spalte] = grid_->currentCell();
        return cellAt(zeile, spalte);
    }

    int childCount() const override { return zellen().rowCount() * zellen().columnCount(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* kind) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return zellen().columnCount(); }
    int rowCount() const override { return zellen().rowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // Cells of another size go first; then one event for the table, however many cells
    // changed: a client reads anew the cells it wants, and one event per cell kept a screen
    // reader busy for seconds after a large move.
    void meldeAenderung() {
        pruefeGroesse();
        QAccessibleTableModelChangeEvent e(this, QAccessibleTableModelChangeEvent::DataChanged);
        e.setFirstRow(0);
        e.setLastRow(rowCount() - 1);
        e.setFirstColumn(0);
        e.setLastColumn(columnCount() - 1);
        QAccessible::updateAccessibility(&e);
    }

  private:
    void pruefeGroesse() const;
    void gibZellenFrei() const;

    AccessibleGrid* grid_;
    // Registered cells by index (row * columns + column); 0 where none was asked for yet.
    mutable std::vector<QAccessible::Id> zellen_;
    // What a place outside the table answers: Qt's bridge uses the cell it asks for unchecked.
    mutable QAccessible::Id nirgends_ = 0;
    mutable int zeilen_ = 0;
    mutable int spalten_ = 0;
};

bool Zelle::isValid() const {
    return zeile_ >= 0 && spalte_ >= 0 && zeile_ < tabelle_->rowCount() &&
           spalte_ < tabelle_->columnCount();
}

QWindow* Zelle::window() const {
    return tabelle_->window();
}

QAccessibleInterface* Zelle::parent() const {
    return tabelle_;
}

QAccessibleInterface* Zelle::table() const {
    return tabelle_;
}

QString Zelle::text(QAccessible::Text t) const {
    if (!isValid()) {
        return {};
    }
    switch (t) {
    case QAccessible::Name:
        return tabelle_->zellen().name(zeile_, spalte_);
    case QAccessible::Description:
        return tabelle_->zellen().description(zeile_, spalte_);
    default:
        return {};
    }
}

QRect Zelle::rect() const {
    if (!isValid()) {
        return {};
    }
    const QRect r = tabelle_->zellen().area(zeile_, spalte_);
    return {tabelle_->control()->mapToGlobal(r.topLeft()), r.size()};
}

QAccessible::State Zelle::state() const {
    QAccessible::State s;
    s.invalid = !isValid();
    s.invisible = !isValid() || !tabelle_->control()->isVisible();
    s.focusable = true;
    s.focused = isValid() && hatFokus(tabelle_->control()) &&
                tabelle_->grid()->currentCell() == std::pair(zeile_, spalte_);
    return s;
}

void* Zelle::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ActionInterface) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    if (t == QAccessible::TableCellInterface) {
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
}

QStringList Zelle::actionNames() const {
    return tabelle_->zellen().actions();
}

QString Zelle::localizedActionName(const QString& name) const {
    return actionNames().contains(name) ? tabelle_->zellen().actionName(name) : QString();
}

QString Zelle::localizedActionDescription(const QString& name) const {
    return actionNames().contains(name) ? tabelle_->zellen().actionDescription(name) : QString();
}

// Played once the event loop is back, so that the client's call returns at once; while one
// action of the cell waits, more are dropped, so that a flood of calls costs nothing that stays.
void Zelle::doAction(const QString& name) {
    if (!isValid() || wartet_ || !actionNames().contains(name) ||
        !detail::mouseCouldReach(tabelle_->control())) {
        return;
    }
    // Orca's press action after clicks it took for failed would play the cell once more.
    if (name == pressAction() && detail::pressActionRepeatsClick(rect())) {
        return;
    }
    wartet_ = true;
    QTimer::singleShot(0, tabelle_->control(), [id = QAccessible::uniqueId(this), name] {
        auto* zelle = dynamic_cast<Zelle*>(QAccessible::accessibleInterface(id));
        if (zelle == nullptr) {
            return; // released with its table meanwhile
        }
        zelle->wartet_ = false;
        if (zelle->isValid() && detail::mouseCouldReach(zelle->tabelle_->control())) {
            zelle->tabelle_->zellen().doAction(zelle->zeile_, zelle->spalte_, name);
        }
    });
}

void Tabelle::pruefeGroesse() const {
    if (zeilen_ == zellen().rowCount() && spalten_ == zellen().columnCount()) {
        return;
    }
    gibZellenFrei();
    zeilen_ = zellen().rowCount();
    spalten_ = zellen().columnCount();
    zellen_.assign(static_cast<std::size_t>(zeilen_) * static_cast<std::size_t>(spalten_), 0);
}

void Tabelle::gibZellenFrei() const {
    // A cell the cache has already let go of (at the end of the program) is skipped there.
    for (const QAccessible::Id id : zellen_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    zellen_.clear();
}

Tabelle::~Tabelle() {
    gibZellenFrei();
    if (nirgends_ != 0) {
        QAccessible::deleteAccessibleInterface(nirgends_);
    }
}

QAccessibleInterface* Tabelle::child(int index) const {
    pruefeGroesse();
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    QAccessible::Id& id = zellen_[static_cast<std::size_t>(index)];
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(
            new Zelle(const_cast<Tabelle*>(this), index / spalten_, index % spalten_));
    }
    return QAccessible::accessibleInterface(id);
}

int Tabelle::indexOfChild(const QAccessibleInterface* kind) const {
    const auto* zelle = dynamic_cast<const Zelle*>(kind);
    if (zelle == nullptr || zelle->table() != this || !zelle->isValid()) {
        return -1;
    }
    return zelle->rowIndex() * columnCount() + zelle->columnIndex();
}

QAccessibleInterface* Tabelle::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        if (nirgends_ == 0 || QAccessible::accessibleInterface(nirgends_) == nullptr) {
            nirgends_ = QAccessible::registerAccessibleInterface(
                new Zelle(const_cast<Tabelle*>(this), -1, -1));
        }
        return QAccessible::accessibleInterface(nirgends_);
    }
    return child(row * columnCount() + column);
}

QAccessibleInterface* Tabelle::childAt(int x, int y) const {
    const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
    for (int zeile = 0; zeile < rowCount(); ++zeile) {
        for (int spalte = 0; spalte < columnCount(); ++spalte) {
            if (zellen().area(zeile, spalte).contains(p)) {
                return cellAt(zeile, spalte);
            }
        }
    }
    return nullptr;
}

Tabelle* tabelleVon(const QWidget* control) {
    return dynamic_cast<Tabelle*>(
        QAccessible::queryAccessibleInterface(const_cast<QWidget*>(control)));
}

} // namespace

namespace detail {

QAccessibleInterface* gridInterface(QObject* object) {
    if (auto* w = qobject_cast<QWidget*>(object)) {
        if (AccessibleGrid* grid = AccessibleGrid::of(w)) {
            return new Tabelle(grid);
        }
    }
    return nullptr;
}

} // namespace detail

AccessibleGrid::AccessibleGrid(QWidget* control, std::unique_ptr<GridCells> cells)
    : QObject(control), control_(control), cells_(std::move(cells)) {
    gitter().insert(control, this);
    // Qt asks for a control's interface while the control is being built (for every change
    // event, listened to or not), before the factory knows it, and keeps the plain one it
    // got: drop that so the next question reaches the factory.
    QAccessibleInterface* da = QAccessible::queryAccessibleInterface(control);
    if (da != nullptr && dynamic_cast<Tabelle*>(da) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(da));
    }
    // The control is told when its window becomes active or inactive.
    control->installEventFilter(this);
}

AccessibleGrid::~AccessibleGrid() {
    gitter().remove(control_);
}

AccessibleGrid* AccessibleGrid::of(const QWidget* control) {
    return gitter().value(control, nullptr);
}

bool AccessibleGrid::setCurrentCell(int row, int column) {
    aktuell_ = {row, column};
    groesse_ = {cells_->rowCount(), cells_->columnCount()};
    return fokussiere();
}

std::pair<int, int> AccessibleGrid::currentCell() const {
    // A grid of another size shows something new: it starts at its first cell.
    if (groesse_ != std::pair(cells_->rowCount(), cells_->columnCount())) {
        return {0, 0};
    }
    return aktuell_;
}

bool AccessibleGrid::fokussiere() {
    if (groesse_ != std::pair(cells_->rowCount(), cells_->columnCount())) {
        aktuell_ = {0, 0};
        groesse_ = {cells_->rowCount(), cells_->columnCount()};
        gemeldet_.reset();
    }
    if (!QAccessible::isActive() || !hatFokus(control_) || gemeldet_ == aktuell_) {
        return false;
    }
    Tabelle* tabelle = tabelleVon(control_);
    QAccessibleInterface* zelle =
        tabelle != nullptr ? tabelle->cellAt(aktuell_.first, aktuell_.second) : nullptr;
    if (zelle == nullptr) {
        return false;
    }
    gemeldet_ = aktuell_;
    QAccessibleEvent e(zelle, QAccessible::Focus);
    QAccessible::updateAccessibility(&e);
    return true;
}

void AccessibleGrid::cellsChanged() {
    if (!QAccessible::isActive()) {
        return;
    }
    if (Tabelle* tabelle = tabelleVon(control_)) {
        tabelle->meldeAenderung();
    }
}

bool AccessibleGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_) {
        if (event->type() == QEvent::WindowActivate) {
            gemeldet_.reset();
            // Once Qt has told its own news of the window: the focus comes after it.
            if (QAccessible::isActive()) {
                QTimer::singleShot(0, this, [this] { fokussiere(); });
            }
        } else if (event->type() == QEvent::WindowDeactivate) {
            gemeldet_.reset();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
