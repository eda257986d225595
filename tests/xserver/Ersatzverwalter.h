// A stand-in window manager that does nothing but announce the frame request and answer it in a
// chosen way, on its own connection and thread, as a real one would while the program waits.
#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <thread>

namespace xserver {

class Ersatzverwalter {
  public:
    // What it does when asked for a frame: answers 100 ms later (left 1, right 2, top 3,
    // bottom 4), at once, never; or it is a left-over announcement whose check window does not
    // name itself, and answers nothing.
    enum class Antwortet { Nach100ms, Sofort, Nie, IstVerwaist };

    // Needs a server without a window manager: it takes the announcement on the root.
    explicit Ersatzverwalter(Antwortet art);
    ~Ersatzverwalter();
    Ersatzverwalter(const Ersatzverwalter&) = delete;
    Ersatzverwalter& operator=(const Ersatzverwalter&) = delete;

    // How often it has been asked for a frame so far.
    int gefragt() const { return gefragt_; }

  private:
    void beantworte();

    Antwortet art_;
    xcb_connection_t* c_;
    xcb_window_t wurzel_ = 0;
    xcb_window_t pruef_ = 0;
    xcb_atom_t anfrage_ = 0;
    std::atomic<bool> fertig_{false};
    std::atomic<int> gefragt_{0};
    std::thread faden_;
};

} // namespace xserver
