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
QAccessible::Role rolleVon(const QWidget* form) {
    return form->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
}

class FormZugang;

// A window's notification: it has no place on the screen and shows only to be announced.
class Meldung : public detail::AccessibleLeaf {
  public:
    explicit Meldung(FormZugang* form) : form_(form) {}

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
        s.invisible = !gezeigt_;
        return s;
    }

    void zeige(const QString& text) {
        // Hidden first, so that a client sees it become showing once per message, even when
        // the text repeats.
        if (gezeigt_) {
            gezeigt_ = false;
            QAccessibleEvent weg(this, QAccessible::ObjectHide);
            QAccessible::updateAccessibility(&weg);
        }
        text_ = text;
        QAccessibleEvent name(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
        gezeigt_ = true;
        QAccessibleEvent da(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&da);
    }

  private:
    FormZugang* form_;
    QString text_;
    bool gezeigt_ = false;
};

class FormZugang : public QAccessibleWidget {
  public:
    explicit FormZugang(QWidget* form) : QAccessibleWidget(form, rolleVon(form)) {}
    ~FormZugang() override {
        // Skipped where the cache has already let go of it, at the end of the program.
        if (meldung_ != 0) {
            QAccessible::deleteAccessibleInterface(meldung_);
        }
    }

    QAccessible::Role role() const override { return rolleVon(widget()); }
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
            return meldung();
        }
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* kind) const override {
        if (meldung_ != 0 && kind == QAccessible::accessibleInterface(meldung_)) {
            return QAccessibleWidget::childCount();
        }
        return QAccessibleWidget::indexOfChild(kind);
    }

    Meldung* meldung() const {
        QAccessibleInterface* da =
            meldung_ != 0 ? QAccessible::accessibleInterface(meldung_) : nullptr;
        if (da == nullptr) {
            da = new Meldung(const_cast<FormZugang*>(this));
            meldung_ = QAccessible::registerAccessibleInterface(da);
        }
        return static_cast<Meldung*>(da);
    }

  private:
    mutable QAccessible::Id meldung_ = 0;
};

QWindow* Meldung::window() const {
    return form_->window();
}

QAccessibleInterface* Meldung::parent() const {
    return form_;
}

// A flat button. Its press action only queues the click: a click that opens a modal dialog
// would otherwise keep the calling client waiting until the dialog closes.
class KnopfZugang : public QAccessibleWidget {
  public:
    explicit KnopfZugang(SpeedButton* knopf) : QAccessibleWidget(knopf, QAccessible::Button) {}

    SpeedButton* knopf() const { return static_cast<SpeedButton*>(widget()); }

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) {
            s = knopf()->text(); // a caption that changes is read as it stands
        }
        return s;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = knopf()->isDown();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override {
        // Orca's press action after clicks it took for failed would click once more.
        if (name == pressAction() && detail::mouseCouldReach(knopf()) &&
            !detail::pressActionRepeatsClick(rect())) {
            knopf()->clickLater();
        }
    }
};

QAccessibleInterface* fabrik(const QString&, QObject* objekt) {
    if (dynamic_cast<Form*>(objekt) != nullptr) {
        return new FormZugang(static_cast<QWidget*>(objekt));
    }
    if (auto* knopf = dynamic_cast<SpeedButton*>(objekt)) {
        return new KnopfZugang(knopf);
    }
    if (QAccessibleInterface* gitter = detail::gridInterface(objekt)) {
        return gitter;
    }
    return detail::readableInterface(objekt);
}

} // namespace

void installAccessibility() {
    QAccessible::installFactory(fabrik); // Qt installs a factory once, however often asked
}

void announce(QWidget* w, const QString& text) {
    if (!QAccessible::isActive() || w == nullptr) {
        return;
    }
    if (auto* form =
            dynamic_cast<FormZugang*>(QAccessible::queryAccessibleInterface(w->window()))) {
        form->meldung()->zeige(text);
    }
}

} // namespace ui
