// The application object: keeps a screen reader's command keys from blocking its own clicks.
#pragma once

#include <QApplication>

#include <map>
#include <memory>

class QKeyEvent;
class QWindow;

namespace ui {

// Qt's accessibility bridge holds every key event that reaches a window until the screen
// reader has answered whether it keeps the key, and the accessibility registry waits for that
// answer without serving anyone else. When the screen reader keeps a key's press and runs its
// command (a click, say), the command waits on the registry while the registry waits on the
// screen reader's answer to that key's release: both stand still until a timeout. So the
// release of a key whose press went to the screen reader goes past the bridge: to the
// application once the press came back, else nowhere. A screen reader acts on presses; it sees
// the release only of the keys it tracks as modifiers. The bridge's filter is put first among
// the application's filters again whenever a listener registers, so only notify() sees the
// events before it.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    // A key by the window system's code where it gives one, else by Qt's.
    struct Key {
        quint32 scanCode;
        int key;
        auto operator<=>(const Key&) const = default;
    };
    static Key keyOf(const QKeyEvent& e);

    bool deliverKey(QWindow* window, QKeyEvent* e);
    bool deliverPastBridge(QWindow* window, const QKeyEvent& e);

    // A key whose press went to the bridge, until its release: whether the press came back
    // (the screen reader did not keep it, or did not answer in time), and its release, held
    // back while the press has not.
    struct Held {
        bool back = false;
        std::unique_ptr<QKeyEvent> release;
    };
    std::map<Key, Held> withScreenReader_;
    const QKeyEvent* delivering_ = nullptr; // a press on its way from its window to a widget
    bool delivered_ = false;                // whether that press reached the widget
};

} // namespace ui
