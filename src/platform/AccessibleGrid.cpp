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

QHash<const QWidget*, AccessibleGrid*>& grids() {
    static QHash<const QWidget*, AccessibleGrid*> all;
    return all;
}

// The control's window is the one the player works in, so its cell may hold the focus.
bool hasFocus(const QWidget* control) {
    return control->isVisible() && control->window()->isActiveWindow();
}

class Table;

// One place of the table. It describes whatever the program shows there now.
class Cell : public detail::AccessibleLeaf,
             public QAccessibleActionInterface,
             public QAccessibleTableCellInterface {
  public:
    Cell(Table* table, int row, int column) : table_(table), row_(row), column_(column) {}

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
    int columnIndex() const override { return isValid() ? column_ : -1; }
    int rowIndex() const override { return isValid() ? row_ : -1; }
    int columnExtent() const override { return isValid() ? 1 : 0; }
    int rowExtent() const override { return isValid() ? 1 : 0; }
    QAccessibleInterface* table() const override;

  private:
    Table* table_;
    int row_;
    int column_;
    bool waiting_ = false; // an action of it waits to be played
};

// The control: cells are made on first use and released when the control's interface goes or
// the grid changes its size.
class Table : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit Table(AccessibleGrid* grid)
        : QAccessibleWidget(grid->control(), QAccessible::Table), grid_(grid) {}
    ~Table() override;

    AccessibleGrid* grid() const { return grid_; }
    GridCells& model() const { return grid_->cells(); }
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
        if (!hasFocus(widget())) {
            return nullptr;
        }
        const auto [row, column] = grid_->currentCell();
        return cellAt(row, column);
    }

    int childCount() const override { return model().rowCount() * model().columnCount(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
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
    int columnCount() const override { return model().columnCount(); }
    int rowCount() const override { return model().rowCount(); }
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
    void announceChange() {
        checkSize();
        QAccessibleTableModelChangeEvent e(this, QAccessibleTableModelChangeEvent::DataChanged);
        e.setFirstRow(0);
        e.setLastRow(rowCount() - 1);
        e.setFirstColumn(0);
        e.setLastColumn(columnCount() - 1);
        QAccessible::updateAccessibility(&e);
    }

  private:
    void checkSize() const;
    void releaseCells() const;

    AccessibleGrid* grid_;
    // Registered cells by index (row * columns + column); 0 where none was asked for yet.
    mutable std::vector<QAccessible::Id> registered_;
    // What a place outside the table answers: Qt's bridge uses the cell it asks for unchecked.
    mutable QAccessible::Id nowhere_ = 0;
    mutable int rows_ = 0;
    mutable int columns_ = 0;
};

bool Cell::isValid() const {
    return row_ >= 0 && column_ >= 0 && row_ < table_->rowCount() &&
           column_ < table_->columnCount();
}

QWindow* Cell::window() const {
    return table_->window();
}

QAccessibleInterface* Cell::parent() const {
    return table_;
}

QAccessibleInterface* Cell::table() const {
    return table_;
}

QString Cell::text(QAccessible::Text t) const {
    if (!isValid()) {
        return {};
    }
    switch (t) {
    case QAccessible::Name:
        return table_->model().name(row_, column_);
    case QAccessible::Description:
        return table_->model().description(row_, column_);
    default:
        return {};
    }
}

QRect Cell::rect() const {
    if (!isValid()) {
        return {};
    }
    const QRect r = table_->model().area(row_, column_);
    return {table_->control()->mapToGlobal(r.topLeft()), r.size()};
}

QAccessible::State Cell::state() const {
    QAccessible::State s;
    s.invalid = !isValid();
    s.invisible = !isValid() || !table_->control()->isVisible();
    s.focusable = true;
    s.focused = isValid() && hasFocus(table_->control()) &&
                table_->grid()->currentCell() == std::pair(row_, column_);
    return s;
}

void* Cell::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ActionInterface) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    if (t == QAccessible::TableCellInterface) {
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
}

QStringList Cell::actionNames() const {
    return table_->model().actions();
}

QString Cell::localizedActionName(const QString& name) const {
    return actionNames().contains(name) ? table_->model().actionName(name) : QString();
}

QString Cell::localizedActionDescription(const QString& name) const {
    return actionNames().contains(name) ? table_->model().actionDescription(name) : QString();
}

// Played once the event loop is back, so that the client's call returns at once; while one
// action of the cell waits, more are dropped, so that a flood of calls costs nothing that stays.
void Cell::doAction(const QString& name) {
    if (!isValid() || waiting_ || !actionNames().contains(name) ||
        !detail::mouseCouldReach(table_->control())) {
        return;
    }
    // Orca's press action after clicks it took for failed would play the cell once more.
    if (name == pressAction() && detail::pressActionRepeatsClick(rect())) {
        return;
    }
    waiting_ = true;
    QTimer::singleShot(0, table_->control(), [id = QAccessible::uniqueId(this), name] {
        auto* cell = dynamic_cast<Cell*>(QAccessible::accessibleInterface(id));
        if (cell == nullptr) {
            return; // released with its table meanwhile
        }
        cell->waiting_ = false;
        if (cell->isValid() && detail::mouseCouldReach(cell->table_->control())) {
            cell->table_->model().doAction(cell->row_, cell->column_, name);
        }
    });
}

void Table::checkSize() const {
    if (rows_ == model().rowCount() && columns_ == model().columnCount()) {
        return;
    }
    releaseCells();
    rows_ = model().rowCount();
    columns_ = model().columnCount();
    registered_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), 0);
}

void Table::releaseCells() const {
    // A cell the cache has already let go of (at the end of the program) is skipped there.
    for (const QAccessible::Id id : registered_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    registered_.clear();
}

Table::~Table() {
    releaseCells();
    if (nowhere_ != 0) {
        QAccessible::deleteAccessibleInterface(nowhere_);
    }
}

QAccessibleInterface* Table::child(int index) const {
    checkSize();
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    QAccessible::Id& id = registered_[static_cast<std::size_t>(index)];
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(
            new Cell(const_cast<Table*>(this), index / columns_, index % columns_));
    }
    return QAccessible::accessibleInterface(id);
}

int Table::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const Cell*>(child);
    if (cell == nullptr || cell->table() != this || !cell->isValid()) {
        return -1;
    }
    return cell->rowIndex() * columnCount() + cell->columnIndex();
}

QAccessibleInterface* Table::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        if (nowhere_ == 0 || QAccessible::accessibleInterface(nowhere_) == nullptr) {
            nowhere_ = QAccessible::registerAccessibleInterface(
                new Cell(const_cast<Table*>(this), -1, -1));
        }
        return QAccessible::accessibleInterface(nowhere_);
    }
    return child(row * columnCount() + column);
}

QAccessibleInterface* Table::childAt(int x, int y) const {
    const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            if (model().area(row, column).contains(p)) {
                return cellAt(row, column);
            }
        }
    }
    return nullptr;
}

Table* tableOf(const QWidget* control) {
    return dynamic_cast<Table*>(
        QAccessible::queryAccessibleInterface(const_cast<QWidget*>(control)));
}

} // namespace

namespace detail {

QAccessibleInterface* gridInterface(QObject* object) {
    if (auto* w = qobject_cast<QWidget*>(object)) {
        if (AccessibleGrid* grid = AccessibleGrid::of(w)) {
            return new Table(grid);
        }
    }
    return nullptr;
}

} // namespace detail

AccessibleGrid::AccessibleGrid(QWidget* control, std::unique_ptr<GridCells> cells)
    : QObject(control), control_(control), cells_(std::move(cells)) {
    grids().insert(control, this);
    // Qt asks for a control's interface while the control is being built (for every change
    // event, listened to or not), before the factory knows it, and keeps the plain one it
    // got: drop that so the next question reaches the factory.
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(control);
    if (existing != nullptr && dynamic_cast<Table*>(existing) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
    // The control is told when its window becomes active or inactive.
    control->installEventFilter(this);
}

AccessibleGrid::~AccessibleGrid() {
    grids().remove(control_);
}

AccessibleGrid* AccessibleGrid::of(const QWidget* control) {
    return grids().value(control, nullptr);
}

bool AccessibleGrid::setCurrentCell(int row, int column) {
    current_ = {row, column};
    size_ = {cells_->rowCount(), cells_->columnCount()};
    return focusCurrent();
}

std::pair<int, int> AccessibleGrid::currentCell() const {
    // A grid of another size shows something new: it starts at its first cell.
    if (size_ != std::pair(cells_->rowCount(), cells_->columnCount())) {
        return {0, 0};
    }
    return current_;
}

bool AccessibleGrid::focusCurrent() {
    if (size_ != std::pair(cells_->rowCount(), cells_->columnCount())) {
        current_ = {0, 0};
        size_ = {cells_->rowCount(), cells_->columnCount()};
        announced_.reset();
    }
    if (!QAccessible::isActive() || !hasFocus(control_) || announced_ == current_) {
        return false;
    }
    Table* table = tableOf(control_);
    QAccessibleInterface* cell =
        table != nullptr ? table->cellAt(current_.first, current_.second) : nullptr;
    if (cell == nullptr) {
        return false;
    }
    announced_ = current_;
    QAccessibleEvent e(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&e);
    return true;
}

void AccessibleGrid::cellsChanged() {
    if (!QAccessible::isActive()) {
        return;
    }
    if (Table* table = tableOf(control_)) {
        table->announceChange();
    }
}

bool AccessibleGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_) {
        if (event->type() == QEvent::WindowActivate) {
            announced_.reset();
            // Once Qt has told its own news of the window: the focus comes after it.
            if (QAccessible::isActive()) {
                QTimer::singleShot(0, this, [this] { focusCurrent(); });
            }
        } else if (event->type() == QEvent::WindowDeactivate) {
            announced_.reset();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
