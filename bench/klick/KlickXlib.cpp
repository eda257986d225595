// The least any X client does for a click, in plain Xlib without a toolkit: a window that, on
// each button release, puts a 22 x 22 image at the click, in two colours by turns so that every
// click changes the pixels, and flushes. Arguments: width, height, left and top of the window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace {

constexpr int Seite = 22;

unsigned long farbe(Display* d, unsigned short r, unsigned short g, unsigned short b) {
    XColor c{};
    c.red = static_cast<unsigned short>(r * 257);
    c.green = static_cast<unsigned short>(g * 257);
    c.blue = static_cast<unsigned short>(b * 257);
    XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &c);
    return c.pixel;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        return 1;
    }
    const int schirm = DefaultScreen(d);
    Visual* visual = DefaultVisual(d, schirm);
    const int tiefe = DefaultDepth(d, schirm);

    // Grey, not black: the benchmark takes a black pixel for one not painted yet. The server
    // fills the background itself on every exposure.
    XSetWindowAttributes a{};
    a.background_pixel = farbe(d, 200, 200, 200);
    a.event_mask = ButtonPressMask | ButtonReleaseMask;
    const Window w = XCreateWindow(d, RootWindow(d, schirm), std::atoi(argv[3]), std::atoi(argv[4]),
                                   static_cast<unsigned>(std::atoi(argv[1])),
                                   static_cast<unsigned>(std::atoi(argv[2])), 0, tiefe, InputOutput,
                                   visual, CWBackPixel | CWEventMask, &a);
    XStoreName(d, w, "Xlib");
    // The benchmark finds its programs' windows by this property.
    const long pid = getpid();
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    const GC gc = XCreateGC(d, w, 0, nullptr);

    // The two images, each in the server's own pixel layout; they live as long as the program.
    std::array<XImage*, 2> bilder{};
    const std::array<unsigned long, 2> farben{farbe(d, 160, 160, 160), farbe(d, 0, 0, 255)};
    std::array<std::vector<char>, 2> daten;
    for (std::size_t k = 0; k < 2; ++k) {
        const int pad = BitmapPad(d);
        bilder[k] = XCreateImage(d, visual, static_cast<unsigned>(tiefe), ZPixmap, 0, nullptr,
                                 Seite, Seite, pad, 0);
        if (bilder[k] == nullptr) {
            return 1;
        }
        daten[k].resize(static_cast<std::size_t>(bilder[k]->bytes_per_line) * Seite);
        bilder[k]->data = daten[k].data();
        for (int y = 0; y < Seite; ++y) {
            for (int x = 0; x < Seite; ++x) {
                XPutPixel(bilder[k], x, y, farben[k]);
            }
        }
    }

    XMapWindow(d, w);
    XFlush(d);
    std::size_t welches = 0;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == ButtonRelease) {
            XPutImage(d, w, gc, bilder[welches], 0, 0, e.xbutton.x - Seite / 2,
                      e.xbutton.y - Seite / 2, Seite, Seite);
            XFlush(d);
            welches = 1 - welches;
        }
    }
}
