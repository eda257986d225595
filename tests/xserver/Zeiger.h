// Pointer input through the X server's XTest extension: moves, presses, releases and a player's
// click.
#pragma once

#include <chrono>

namespace xserver {

// A connection of its own to the X server named by DISPLAY, sending fake pointer input as fast
// as the server takes it. X buttons: 1 left, 2 middle, 3 right.
class Zeiger {
  public:
    Zeiger();
    ~Zeiger();
    Zeiger(const Zeiger&) = delete;
    Zeiger& operator=(const Zeiger&) = delete;

    // False without a connection or without the XTest extension.
    bool bereit() const;

    void bewege(int x, int y);
    void druecke(int knopf);
    void loese(int knopf);
    // A click at a screen position as a player gives it: the press, handled by the server before
    // a pause of 30 ms, then the release. Returns, once the server has handled the release too,
    // the moment the release went.
    std::chrono::steady_clock::time_point klicke(int x, int y, int knopf);
    // Returns once the server has handled everything sent so far, so that the events are in
    // the receiving clients' queues before anything that is sent after.
    void synchron();
    // Returns once no client holds the pointer, so that everything sent so far has been delivered
    // where it goes. A window manager's button grab freezes the pointer until it lets the press
    // through: what is sent meanwhile waits in the server, and comes out at the pointer's last
    // position. False if the pointer stays held.
    bool frei();

  private:
    void* anzeige_ = nullptr; // Display*, kept opaque: Xlib's macros clash with Qt and gtest
    bool xtest_ = false;
};

} // namespace xserver
