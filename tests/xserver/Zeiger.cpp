// Pointer input through the X server's XTest extension, with Xlib: the XTest library of xcb is
// not among the packages the project builds with.
#include "Zeiger.h"

#include "Intern.h"
#include "XServer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <thread>

namespace xserver {

namespace {

Display* als(void* p) {
    return static_cast<Display*>(p);
}

// Xlib passes its I/O error handler only the Display, so the callback to run is kept here for
// getrennt to fetch.
std::atomic<void (*)()> beiTrennung{nullptr};

int getrennt(Display*) {
    beiTrennung.load()();
    return 0;
}

} // namespace

void intern::zeigerWennGetrennt(void (*wenn)()) {
    beiTrennung = wenn;
    // The handler applies to every Xlib connection in the process. Null brings back Xlib's default
    // one.
    XSetIOErrorHandler(wenn ? getrennt : nullptr);
}

Zeiger::Zeiger() : anzeige_(XOpenDisplay(nullptr)) {
    int ereignis = 0;
    int fehler = 0;
    int haupt = 0;
    int neben = 0;
    // The null test comes first because the query needs an open display.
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
    // Screen -1 means the one the pointer is on. The request may sit in Xlib's buffer until
    // synchron() flushes it.
    XTestFakeMotionEvent(als(anzeige_), -1, x, y, CurrentTime);
}

void Zeiger::druecke(int knopf) {
    XTestFakeButtonEvent(als(anzeige_), static_cast<unsigned>(knopf), True, CurrentTime);
}

void Zeiger::loese(int knopf) {
    XTestFakeButtonEvent(als(anzeige_), static_cast<unsigned>(knopf), False, CurrentTime);
}

std::chrono::steady_clock::time_point Zeiger::klicke(int x, int y, int knopf) {
    bewege(x, y);
    druecke(knopf);
    // Without this, press and release could leave the buffer together after the pause.
    synchron();
    // A player's click lasts a while: the press is handled before the release comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    loese(knopf);
    // Taken before the sync, so the wait for the server counts towards a delay measured from it.
    const auto los = std::chrono::steady_clock::now();
    synchron();
    return los;
}

void Zeiger::synchron() {
    XSync(als(anzeige_), False);
}

bool Zeiger::frei() {
    Display* d = als(anzeige_);
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(Wartezeit);
    while (std::chrono::steady_clock::now() < ende) {
        // The grab is itself the test: it fails while another client holds the pointer. Event mask
        // 0 asks for no pointer events.
        if (XGrabPointer(d, DefaultRootWindow(d), False, 0, GrabModeAsync, GrabModeAsync, None,
                         None, CurrentTime) == GrabSuccess) {
            // Released and synced before returning, or the next input could still meet this grab.
            XUngrabPointer(d, CurrentTime);
            XSync(d, False);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace xserver
