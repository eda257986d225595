// The screen reader's repeated click, dropped among the X server's events.
#include "platform/x11/ScreenReaderClick.h"

#include "platform/ScreenReaderRepeat.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QByteArray>
#include <QGuiApplication>
#include <QInputDevice>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace ui::x11 {

namespace {

// Only the X server knows which device a press came from: Qt tells the master pointer alone.
class Watch : public QAbstractNativeEventFilter {
  public:
    explicit Watch(xcb_connection_t* c) {
        const char name[] = "XInputExtension";
        const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> r(
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr),
            &std::free);
        xi2_ = r && r->present ? r->major_opcode : 0;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (xi2_ == 0 || type != "xcb_generic_event_t") {
            return false;
        }
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_GE_GENERIC) {
            return false;
        }
        // Qt takes the pointer through XInput 2: a press comes as one of its device events.
        const auto* g = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
        if (g->extension != xi2_ || (g->event_type != XCB_INPUT_BUTTON_PRESS &&
                                     g->event_type != XCB_INPUT_BUTTON_RELEASE)) {
            return false;
        }
        const auto* k = reinterpret_cast<const xcb_input_button_press_event_t*>(e);
        const quint32 button = 1U << std::min<quint32>(k->detail, 31);
        // Qt hears each press and release twice, from the device and from its master: a
        // dropped press's release is dropped until that button is pressed again.
        if (g->event_type == XCB_INPUT_BUTTON_RELEASE) {
            return (swallowed_ & button) != 0;
        }
        const Copy copy{k->time, k->detail, k->sourceid};
        if (copy == last_) {
            return (swallowed_ & button) != 0;
        }
        last_ = copy;
        swallowed_ &= ~button;
        if (QAccessible::isActive() &&
            repeat_.isRepeat(
                {k->detail, k->root_x >> 16, k->root_y >> 16, k->time, synthetic(k->sourceid)})) {
            swallowed_ |= button;
            detail::noteDroppedRepeat({k->root_x >> 16, k->root_y >> 16});
        }
        return (swallowed_ & button) != 0;
    }

  private:
    // XTest's devices are named after their master ("Virtual core XTEST pointer"); Qt knows
    // every device by the X server's number for it.
    static bool synthetic(xcb_input_device_id_t device) {
        const QList<const QInputDevice*> devices = QInputDevice::devices();
        return std::any_of(devices.begin(), devices.end(), [device](const QInputDevice* d) {
            return d->systemId() == device && d->name().endsWith(QLatin1String("XTEST pointer"));
        });
    }

    // One press as the X server reports it to each device.
    struct Copy {
        xcb_timestamp_t time = 0;
        quint32 button = 0;
        xcb_input_device_id_t source = 0;
        bool operator==(const Copy&) const = default;
    };

    quint8 xi2_ = 0;
    Copy last_;
    detail::ScreenReaderRepeat repeat_;
    quint32 swallowed_ = 0; // buttons whose press was dropped, until their release
};

} // namespace

void dropScreenReaderRepeat() {
    static std::unique_ptr<Watch> watch;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // Qt's offscreen platform answers as X11 too, without a connection.
    if (watch || x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    watch = std::make_unique<Watch>(x11->connection());
    qApp->installNativeEventFilter(watch.get());
}

} // namespace ui::x11
