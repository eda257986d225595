// A control shown to assistive technology as a table of cells with names, descriptions and
// actions, one of which holds the focus.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class QAccessibleInterface;
class QWidget;

namespace ui {

// What the program says about its cells. Rows and columns count from 0.
class GridCells {
  public:
    virtual ~GridCells() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString name(int row, int column) const = 0;
    virtual QString description(int row, int column) const = 0;
    // The cell's area in the control's own coordinates.
    virtual QRect area(int row, int column) const = 0;
    // The actions every cell offers, the press action first, and what they are called.
    virtual QStringList actions() const = 0;
    virtual QString actionName(const QString& action) const = 0;
    virtual QString actionDescription(const QString& action) const = 0;
    virtual void doAction(int row, int column, const QString& action) = 0;
};

// Makes a control a table for assistive technology. Until a client asks, it keeps only the
// place of the current cell; the table and its cells are built on the first question.
//
// The current cell is the one acted on last (the top-left one to begin with). Whenever the
// control's window becomes active it is the focused cell for assistive technology; no key or
// visible focus goes with it.
class AccessibleGrid : public QObject {
  public:
    AccessibleGrid(QWidget* control, std::unique_ptr<GridCells> cells);
    ~AccessibleGrid() override;
    AccessibleGrid(const AccessibleGrid&) = delete;
    AccessibleGrid& operator=(const AccessibleGrid&) = delete;

    // The grid that `control` was made, if any.
    static AccessibleGrid* of(const QWidget* control);

    QWidget* control() const { return control_; }
    GridCells& cells() const { return *cells_; }

    std::pair<int, int> currentCell() const;
    // Makes (row, column) the current cell and, while the window is active and a client
    // listens, gives it the focus. Returns whether that moved the focus to it; a cell that has
    // it already is not announced twice.
    bool setCurrentCell(int row, int column);
    // After cells' names or descriptions changed: one table event for them all, while a client
    // listens.
    void cellsChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool focusCurrent();

    QWidget* control_;
    std::unique_ptr<GridCells> cells_;
    std::pair<int, int> current_{0, 0};
    std::pair<int, int> size_{0, 0}; // rows and columns when the current cell was set
    // The cell a client was last told has the focus, while the window stays active.
    std::optional<std::pair<int, int>> announced_;
};

namespace detail {
// The table interface of a control made a grid, for the accessibility factory; nullptr for any
// other object.
QAccessibleInterface* gridInterface(QObject* object);
} // namespace detail

} // namespace ui
