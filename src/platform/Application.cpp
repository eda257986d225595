// The application object: a kept key's release stays away from the screen reader.
#include "platform/Application.h"

#include "platform/x11/ScreenReaderClick.h"

#include <QKeyEvent>
#include <QWindow>

namespace ui {

namespace {

// Keys whose release a screen reader needs whether it kept their press or not: it tracks
// whether its own modifier (Insert or Caps Lock) and the others are down.
bool modifiesOthers(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_Insert:
        return true;
    default:
        return false;
    }
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    x11::dropScreenReaderRepeat();
}

Application::~Application() = default;

Application::Key Application::keyOf(const QKeyEvent& e) {
    return e.nativeScanCode() != 0 ? Key{e.nativeScanCode(), 0} : Key{0, e.key()};
}

bool Application::notify(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return QApplication::notify(receiver, event);
    }
    if (receiver->isWindowType()) {
        return deliverKey(static_cast<QWindow*>(receiver), static_cast<QKeyEvent*>(event));
    }
    // The window passes its key on to the focused widget with the same event.
    if (event == delivering_) {
        delivered_ = true;
    }
    return QApplication::notify(receiver, event);
}

// A key's release to the window, past the bridge: it takes only spontaneous events.
bool Application::deliverPastBridge(QWindow* window, const QKeyEvent& e) {
    QKeyEvent release(e.type(), e.key(), e.modifiers(), e.nativeScanCode(), e.nativeVirtualKey(),
                      e.nativeModifiers(), e.text(), e.isAutoRepeat(),
                      static_cast<quint16>(e.count()), e.device());
    release.setTimestamp(e.timestamp());
    return QApplication::notify(window, &release);
}

// The window system's key events come to a window first; the bridge's come back to it later,
// not spontaneous, when the screen reader did not keep them or did not answer in time.
bool Application::deliverKey(QWindow* window, QKeyEvent* e) {
    const Key key = keyOf(*e);
    const auto held = withScreenReader_.find(key);
    if (!e->spontaneous()) {
        const bool result = QApplication::notify(window, e);
        if (e->type() == QEvent::KeyPress && held != withScreenReader_.end()) {
            if (held->second.release) {
                deliverPastBridge(window, *held->second.release);
                withScreenReader_.erase(held);
            } else {
                held->second.back = true;
            }
        }
        return result;
    }
    if (e->type() == QEvent::KeyRelease) {
        if (held == withScreenReader_.end()) {
            return QApplication::notify(window, e);
        }
        // Even a press that came back may be one the screen reader is still acting on: the
        // bridge gives up waiting after 100 ms. So the release never goes to the screen reader.
        if (held->second.back) {
            withScreenReader_.erase(held);
            return deliverPastBridge(window, *e);
        }
        held->second.release.reset(static_cast<QKeyEvent*>(e->clone()));
        return true;
    }
    // A new press ends what was held of the last one: the screen reader kept that.
    if (held != withScreenReader_.end()) {
        withScreenReader_.erase(held);
    }
    const QKeyEvent* outer = std::exchange(delivering_, e);
    const bool outerDelivered = std::exchange(delivered_, false);
    const bool result = QApplication::notify(window, e);
    if (!delivered_ && !modifiesOthers(e->key())) {
        withScreenReader_.emplace(key, Held{});
    }
    delivering_ = outer;
    delivered_ = outerDelivered;
    return result;
}

} // namespace ui
