// An accessible object that has no children and no QObject of its own, and where a client's
// action may act.
#pragma once

#include <QAccessibleInterface>
#include <QApplication>
#include <QWidget>

namespace ui::detail {

// What every such object answers alike; its name, place, role and parent are its own. Names
// are read only: a screen reader cannot rename a cell or a notification.
class AccessibleLeaf : public QAccessibleInterface {
  public:
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
};

// Whether a click on the widget would reach it: shown, enabled, and not in a window that a modal
// one blocks. An action from a client acts only where the mouse could.
inline bool mouseCouldReach(const QWidget* w) {
    const QWidget* modal = QApplication::activeModalWidget();
    return w->isVisible() && w->isEnabled() && (modal == nullptr || modal == w->window());
}

} // namespace ui::detail
