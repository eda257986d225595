// An accessible object that has no children and no QObject of its own.
#pragma once

#include <QAccessibleInterface>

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

} // namespace ui::detail
