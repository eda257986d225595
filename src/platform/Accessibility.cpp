// Forms and flat buttons for assistive technology.
#include "platform/Accessibility.h"

#include "platform/AccessibleGrid.h"
#include "platform/AccessibleLeaf.h"
#include "platform/AccessibleText.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/ScreenReaderRepeat.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>

namespace ui {

namespace {

// A dialog is a dialog, the main window a frame.
QAccessible::Role roleOf(const QWidget* form) {
    return form->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
}

class AccessibleForm;

// A window's notification: it has no place on the screen and shows only to be announced.
class Notification : public detail::AccessibleLeaf {
  public:
    explicit Notification(AccessibleForm* form) : form_(form) {}

    bool isValid() const override { return true; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? text_ : QString();
    }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !shown_;
        return s;
    }

    void show(const QString& text) {
        // Hidden first, so that a client sees it become showing once per message, even when
        // the text repeats.
        if (shown_) {
            shown_ = false;
            QAccessibleEvent gone(this, QAccessible::ObjectHide);
            QAccessible::updateAccessibility(&gone);
        }
        text_ = text;
        QAccessibleEvent name(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
        shown_ = true;
        QAccessibleEvent showing(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&showing);
    }

  private:
    AccessibleForm* form_;
    QString text_;
    bool shown_ = false;
};

class AccessibleForm : public QAccessibleWidget {
  public:
    explicit AccessibleForm(QWidget* form) : QAccessibleWidget(form, roleOf(form)) {}
    ~AccessibleForm() override {
        // Skipped where the cache has already let go of it, at the end of the program.
        if (notification_ != 0) {
            QAccessible::deleteAccessibleInterface(notification_);
        }
    }

    QAccessible::Role role() const override { return roleOf(widget()); }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Modal only while exec() shows it: QDialog leaves the modality off again afterwards.
        s.modal = widget()->isModal();
        return s;
    }

    // The notification follows the controls.
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        const int controls = QAccessibleWidget::childCount();
        if (index == controls) {
            return notification();
        }
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (notification_ != 0 && child == QAccessible::accessibleInterface(notification_)) {
            return QAccessibleWidget::childCount();
        }
        return QAccessibleWidget::indexOfChild(child);
    }

    Notification* notification() const {
        QAccessibleInterface* existing =
            notification_ != 0 ? QAccessible::accessibleInterface(notification_) : nullptr;
        if (existing == nullptr) {
            existing = new Notification(const_cast<AccessibleForm*>(this));
            notification_ = QAccessible::registerAccessibleInterface(existing);
        }
        return static_cast<Notification*>(existing);
    }

  private:
    mutable QAccessible::Id notification_ = 0;
};

QWindow* Notification::window() const {
    return form_->window();
}

QAccessibleInterface* Notification::parent() const {
    return form_;
}

// A flat button. Its press action only queues the click: a click that opens a modal dialog
// would otherwise keep the calling client waiting until the dialog closes.
class AccessibleButton : public QAccessibleWidget {
  public:
    explicit AccessibleButton(SpeedButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    SpeedButton* button() const { return static_cast<SpeedButton*>(widget()); }

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) {
            s = button()->text(); // a caption that changes is read as it stands
        }
        return s;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override {
        // Orca's press action after clicks it took for failed would click once more.
        if (name == pressAction() && detail::mouseCouldReach(button()) &&
            !detail::pressActionRepeatsClick(rect())) {
            button()->clickLater();
        }
    }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (dynamic_cast<Form*>(object) != nullptr) {
        return new AccessibleForm(static_cast<QWidget*>(object));
    }
    if (auto* button = dynamic_cast<SpeedButton*>(object)) {
        return new AccessibleButton(button);
    }
    if (QAccessibleInterface* grid = detail::gridInterface(object)) {
        return grid;
    }
    return detail::readableInterface(object);
}

} // namespace

void installAccessibility() {
    QAccessible::installFactory(factory); // Qt installs a factory once, however often asked
}

void announce(QWidget* w, const QString& text) {
    if (!QAccessible::isActive() || w == nullptr) {
        return;
    }
    if (auto* form =
            dynamic_cast<AccessibleForm*>(QAccessible::queryAccessibleInterface(w->window()))) {
        form->notification()->show(text);
    }
}

} // namespace ui
