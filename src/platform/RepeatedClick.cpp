// Makes a screen reader's repeated click harmless.
//
// Orca (43) clicks through the accessibility registry and checks at once that the pointer moved.
// The registry may not have moved it yet: it waits (up to 3 s) on Orca's answer to the key
// release the focused program passes on, while Orca waits on the registry, and clicks it makes
// meanwhile reach the X server only after that. Orca then takes its click for failed, clicks
// again one pixel to the right, and after a left click also calls the press action of the same
// object; the action can even arrive before both clicks. So while assistive technology
// listens, and only then:
// - a press of the same button exactly one pixel right of the last press, within 600 ms of it
//   (X server time: both are sent together), is dropped with its release;
// - a press action on an object where such a repeat was dropped within 2 s does nothing;
// - a left press inside an object whose press action ran within 2 s is dropped.
#include "platform/RepeatedClick.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <optional>

namespace ui::detail {

namespace {

constexpr quint64 WiederholungInnerhalb = 600; // ms of X server time between the two presses
constexpr qint64 AktionInnerhalb = 2000;       // ms between a repeat and an action

class Wache : public QObject {
  public:
    explicit Wache(QObject* eltern) : QObject(eltern) { uhr_.start(); }

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool aktionWiederholt(const QRect& bereich);

  private:
    bool istWiederholung(const QMouseEvent& maus);

    struct Druck {
        QPoint ort;
        Qt::MouseButton knopf;
        quint64 zeit; // the event's time stamp
    };
    struct Ort {
        QRect bereich;
        qint64 zeit; // on `uhr_`
    };
    std::optional<Druck> letzter_;
    std::optional<Ort> verworfen_;                // where the last repeat was dropped
    std::optional<Ort> aktion_;                   // the last press action that acted
    Qt::MouseButtons verschluckt_ = Qt::NoButton; // pressed in a repeat, released unseen
    QElapsedTimer uhr_;
};

bool Wache::istWiederholung(const QMouseEvent& maus) {
    const Druck jetzt{maus.globalPosition().toPoint(), maus.button(), maus.timestamp()};
    const bool daneben = letzter_ && letzter_->knopf == jetzt.knopf &&
                         jetzt.ort == letzter_->ort + QPoint(1, 0) &&
                         jetzt.zeit - letzter_->zeit <= WiederholungInnerhalb;
    const bool nachAktion = jetzt.knopf == Qt::LeftButton && aktion_ &&
                            uhr_.elapsed() - aktion_->zeit <= AktionInnerhalb &&
                            aktion_->bereich.contains(jetzt.ort);
    // After a repeat, the next press one pixel on is the player's again.
    letzter_ = daneben ? std::nullopt : std::optional(jetzt);
    if (!daneben && !nachAktion) {
        return false;
    }
    aktion_.reset();
    verworfen_ = Ort{QRect(jetzt.ort, QSize(1, 1)), uhr_.elapsed()};
    return true;
}

bool Wache::eventFilter(QObject* watched, QEvent* event) {
    // The window's own events: the widgets get theirs from them, so each click is seen once.
    const QEvent::Type art = event->type();
    if (!watched->isWindowType() ||
        (art != QEvent::MouseButtonPress && art != QEvent::MouseButtonDblClick &&
         art != QEvent::MouseButtonRelease)) {
        return false;
    }
    const auto* maus = static_cast<QMouseEvent*>(event);
    if (verschluckt_ & maus->button()) {
        if (art == QEvent::MouseButtonRelease) {
            verschluckt_ &= ~maus->button();
        }
        return true;
    }
    if (art != QEvent::MouseButtonPress || !QAccessible::isActive() || !istWiederholung(*maus)) {
        return false;
    }
    verschluckt_ |= maus->button();
    return true;
}

bool Wache::aktionWiederholt(const QRect& bereich) {
    if (!QAccessible::isActive()) {
        return false;
    }
    if (verworfen_ && uhr_.elapsed() - verworfen_->zeit <= AktionInnerhalb &&
        bereich.intersects(verworfen_->bereich)) {
        verworfen_.reset();
        return true;
    }
    aktion_ = Ort{bereich, uhr_.elapsed()};
    return false;
}

Wache* wache = nullptr;

} // namespace

void watchForRepeatedClicks() {
    if (wache == nullptr) {
        wache = new Wache(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(wache);
    }
}

bool pressActionRepeatsClick(const QRect& globalArea) {
    return wache != nullptr && wache->aktionWiederholt(globalArea);
}

} // namespace ui::detail
