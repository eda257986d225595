// Pointer input through the X server's XTest extension.
#include "XZeiger.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace e2e {

namespace {

// Queues fake motion and button requests on one Xlib connection, which the constructor opens and
// the destructor closes. The sending and waiting methods use that connection unchecked, so
// bereit() must have returned true first. Requests can sit in Xlib's output buffer until
// synchron() or frei() makes a round trip.
Display* als(void* p) {
    return static_cast<Display*>(p);
}

} // namespace

Zeiger::Zeiger() : anzeige_(XOpenDisplay(nullptr)) {
    int ereignis = 0;
    int fehler = 0;
    int haupt = 0;
    int neben = 0;
    xtest_ = anzeige_ != nullptr &&
             XTestQueryExtension(als(anzeige_), &ereignis, &fehler, &haupt, &neben) == True;
}

Zeiger::~Zeiger() {
    if (anzeige_) {
        XCloseDisplay(als(anzeige_));
    }
}

bool Zeiger::bereit() const {
    return xtest_;
}

void Zeiger::bewege(int x, int y) {
    // -1 means the screen the pointer is on; CurrentTime is 0 and fills the delay parameter, so
    // the server does not wait.
    XTestFakeMotionEvent(als(anzeige_), -1, x, y, CurrentTime);
}

void Zeiger::druecke(int knopf) {
    XTestFakeButtonEvent(als(anzeige_), static_cast<unsigned>(knopf), True, CurrentTime);
}

void Zeiger::loese(int knopf) {
    XTestFakeButtonEvent(als(anzeige_), static_cast<unsigned>(knopf), False, CurrentTime);
}

void Zeiger::synchron() {
    XSync(als(anzeige_), False);
}

bool Zeiger::frei() {
    Display* d = als(anzeige_);
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < ende) {
        // Probes by grabbing: this fails while another client holds or freezes the pointer.
        if (XGrabPointer(d, DefaultRootWindow(d), False, 0, GrabModeAsync, GrabModeAsync, None,
                         None, CurrentTime) == GrabSuccess) {
            // The probe's own grab must end, and XSync makes the server process that before
            // returning; otherwise later input would still go to this connection.
            XUngrabPointer(d, CurrentTime);
            XSync(d, False);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace e2e
