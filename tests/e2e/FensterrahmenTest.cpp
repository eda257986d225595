// The X11 part of the platform layer against a stand-in window manager on the real X server: the
// frame asked before mapping, the frame of a mapped window, and mapping a window again.
#include "XHilfe.h"
#include "platform/x11/WindowSystem.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using e2e::xcb::Antwort;
using e2e::xcb::atom;
using e2e::xcb::setze;

// What the stand-in does when asked for a frame.
enum class Antwortet { Nach100ms, Sofort, Nie, IstVerwaist };

// A window manager that does nothing but announce the frame request and answer it on its own
// connection and thread, as a real one would while the program waits.
class Verwalter {
  public:
    explicit Verwalter(Antwortet art) : art_(art), c_(xcb_connect(nullptr, nullptr)) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        wurzel_ = xcb_setup_roots_iterator(setup).data->root;
        pruef_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, pruef_, wurzel_, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        anfrage_ = atom(c_, "_NET_REQUEST_FRAME_EXTENTS");
        ausmass_ = atom(c_, "_NET_FRAME_EXTENTS");
        const xcb_atom_t pruefAtom = atom(c_, "_NET_SUPPORTING_WM_CHECK");
        setze(c_, wurzel_, pruefAtom, XCB_ATOM_WINDOW, {pruef_});
        // A left-over announcement: the check window does not name itself.
        setze(c_, pruef_, pruefAtom, XCB_ATOM_WINDOW,
              {art == Antwortet::IstVerwaist ? wurzel_ : pruef_});
        setze(c_, wurzel_, atom(c_, "_NET_SUPPORTED"), XCB_ATOM_ATOM, {anfrage_});
        const std::uint32_t maske = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, wurzel_, XCB_CW_EVENT_MASK, &maske);
        gleicheAb();
        faden_ = std::thread([this] { beantworte(); });
    }

    ~Verwalter() {
        fertig_ = true;
        faden_.join();
        for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"}) {
            xcb_delete_property(c_, wurzel_, atom(c_, name));
        }
        xcb_destroy_window(c_, pruef_);
        xcb_disconnect(c_);
    }

    int gefragt() const { return gefragt_; }

  private:
    void gleicheAb() { e2e::xcb::gleicheAb(c_); }

    void beantworte() {
        while (!fertig_) {
            pollfd warten{xcb_get_file_descriptor(c_), POLLIN, 0};
            poll(&warten, 1, 20);
            while (const Antwort<xcb_generic_event_t> e{xcb_poll_for_event(c_)}) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e.get());
                if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE || m->type != anfrage_) {
                    continue;
                }
                ++gefragt_;
                if (art_ == Antwortet::Nach100ms) {
                    std::this_thread::sleep_for(100ms);
                }
                if (art_ == Antwortet::Nach100ms || art_ == Antwortet::Sofort) {
                    setze(c_, m->window, ausmass_, XCB_ATOM_CARDINAL, {1, 2, 3, 4});
                    xcb_flush(c_);
                }
            }
        }
    }

    Antwortet art_;
    xcb_connection_t* c_;
    xcb_window_t wurzel_ = 0;
    xcb_window_t pruef_ = 0;
    xcb_atom_t anfrage_ = 0;
    xcb_atom_t ausmass_ = 0;
    std::atomic<bool> fertig_{false};
    std::atomic<int> gefragt_{0};
    std::thread faden_;
};

struct Fall {
    const char* name;
    std::optional<Antwortet> verwalter; // none: no window manager at all
    std::optional<QMargins> rahmen;
    int fragen; // how often the manager must have been asked
};

void PrintTo(const Fall& f, std::ostream* os) {
    *os << f.name;
}

class Rahmenfrage : public testing::TestWithParam<Fall> {};

// left 1, right 2, top 3, bottom 4 as the manager sets them.
const QMargins Gesetzt(1, 3, 2, 4);

TEST_P(Rahmenfrage, NimmtDieAntwortDesVerwaltersOderKeine) {
    const Fall& f = GetParam();
    ASSERT_FALSE(e2e::xserver::fensterverwalter()) << "needs an X server without window manager";
    std::unique_ptr<Verwalter> verwalter;
    if (f.verwalter) {
        verwalter = std::make_unique<Verwalter>(*f.verwalter);
    }
    QWidget w;
    w.resize(100, 80);
    w.winId(); // the window exists, not yet mapped

    EXPECT_EQ(ui::x11::expectedFrame(&w), f.rahmen);
    // Once answered, the frame is the manager's word for the window.
    EXPECT_EQ(ui::x11::frame(&w), f.rahmen);
    if (verwalter) {
        EXPECT_EQ(verwalter->gefragt(), f.fragen);
    }
}

INSTANTIATE_TEST_SUITE_P(Verwalter, Rahmenfrage,
                         testing::Values(Fall{"OhneVerwalter", std::nullopt, std::nullopt, 0},
                                         Fall{"AntwortetSofort", Antwortet::Sofort, Gesetzt, 1},
                                         Fall{"AntwortetSpaet", Antwortet::Nach100ms, Gesetzt, 1},
                                         Fall{"AntwortetNie", Antwortet::Nie, std::nullopt, 1},
                                         Fall{"Verwaist", Antwortet::IstVerwaist, std::nullopt, 0}),
                         [](const testing::TestParamInfo<Fall>& i) {
                             return std::string(i.param.name);
                         });

// A window that another client unmapped comes back.
TEST(Fenstersystem, BildetEinVonAussenVerborgenesFensterWiederAb) {
    QWidget w;
    w.resize(100, 80);
    w.show();
    const auto fenster = static_cast<quint32>(w.winId());
    ASSERT_TRUE(e2e::warteBis([&] { return e2e::xserver::sichtbar(fenster); }));
    ASSERT_TRUE(e2e::xdotool(
        {QStringLiteral("windowunmap"), QStringLiteral("--sync"), QString::number(fenster)}));
    ASSERT_FALSE(e2e::xserver::sichtbar(fenster));

    ui::x11::mapAgain(&w);
    EXPECT_TRUE(e2e::warteBis([&] { return e2e::xserver::sichtbar(fenster); }));
}

} // namespace
