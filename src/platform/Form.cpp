// A top-level window with fixed client size, first-time centring and modal results.
#include "platform/Form.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#if QT_CONFIG(xcb) && defined(OKTAQUAD_XCB)
#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

namespace {

QPointer<Form> hauptform;

// Platforms that draw into memory only show their windows on no screen, so there is nothing
// to keep a window on.
bool zeigtFenster() {
    const QString plattform = QGuiApplication::platformName();
    return plattform != QLatin1String("offscreen") && plattform != QLatin1String("minimal");
}

int aufStrecke(int anfang, int laenge, int bereichAnfang, int bereichLaenge) {
    if (anfang >= bereichAnfang && anfang + laenge <= bereichAnfang + bereichLaenge) {
        return anfang;
    }
    if (laenge >= bereichLaenge) {
        return bereichAnfang;
    }
    return anfang < bereichAnfang ? bereichAnfang : bereichAnfang + bereichLaenge - laenge;
}

QMargins qtRahmen(const QWidget* w) {
    const QRect innen = w->geometry();
    const QRect aussen = w->frameGeometry();
    return {innen.left() - aussen.left(), innen.top() - aussen.top(),
            aussen.right() - innen.right(), aussen.bottom() - innen.bottom()};
}

#if QT_CONFIG(xcb) && defined(OKTAQUAD_XCB)

// The window system beneath, when it is X11: the frame and the window manager are asked there,
// since Qt does not tell the frame of a window before it is mapped.
xcb_connection_t* x11() {
    auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x ? x->connection() : nullptr;
}

struct Frei {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Antwort = std::unique_ptr<T, Frei>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const Antwort<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a window property, if it has the given type.
std::optional<std::vector<std::uint32_t>> werte(xcb_connection_t* c, xcb_window_t fenster,
                                                xcb_atom_t name, xcb_atom_t typ) {
    const Antwort<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, fenster, name, typ, 0, 1024), nullptr));
    if (!r || r->type != typ || r->format != 32) {
        return std::nullopt;
    }
    const auto* anfang = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    return std::vector<std::uint32_t>(anfang, anfang + xcb_get_property_value_length(r.get()) / 4);
}

xcb_window_t wurzel(xcb_connection_t* c, xcb_window_t fenster) {
    const Antwort<xcb_query_tree_reply_t> r(
        xcb_query_tree_reply(c, xcb_query_tree(c, fenster), nullptr));
    return r ? r->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// Whether a running window manager announces the feature: its check window must name itself,
// or the announcement is left over from one that has gone.
bool verwalterKann(xcb_connection_t* c, xcb_window_t wurzelfenster, xcb_atom_t merkmal) {
    const xcb_atom_t pruef = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const auto aufWurzel = werte(c, wurzelfenster, pruef, XCB_ATOM_WINDOW);
    if (!aufWurzel || aufWurzel->size() != 1) {
        return false;
    }
    const auto aufSich = werte(c, aufWurzel->front(), pruef, XCB_ATOM_WINDOW);
    if (!aufSich || *aufSich != *aufWurzel) {
        return false;
    }
    const auto unterstuetzt = werte(c, wurzelfenster, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return unterstuetzt &&
           std::find(unterstuetzt->begin(), unterstuetzt->end(), merkmal) != unterstuetzt->end();
}

std::optional<QMargins> rahmenLaut(xcb_connection_t* c, xcb_window_t fenster) {
    const auto r = werte(c, fenster, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (!r || r->size() != 4) {
        return std::nullopt;
    }
    // left, right, top, bottom
    const auto& v = *r;
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                    static_cast<int>(v[3]));
}

// The frame the window manager will put round the window, asked before it is mapped so that
// the window appears in its place at once. No frame without a window manager that answers.
QMargins erwarteterRahmen(QWidget* w) {
    xcb_connection_t* c = x11();
    const auto fenster = static_cast<xcb_window_t>(w->internalWinId());
    if (!c || fenster == XCB_WINDOW_NONE) {
        return {};
    }
    const xcb_window_t wurzelfenster = wurzel(c, fenster);
    const xcb_atom_t anfrage = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (wurzelfenster == XCB_WINDOW_NONE || !verwalterKann(c, wurzelfenster, anfrage)) {
        return {};
    }
    xcb_client_message_event_t nachricht{};
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = fenster;
    nachricht.type = anfrage;
    xcb_send_event(c, 0, wurzelfenster,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&nachricht));
    xcb_flush(c);
    // The manager answers by setting the property; a bounded wait, since one that announces
    // the request may still ignore it.
    for (int versuch = 0; versuch < 250; ++versuch) {
        if (const auto rahmen = rahmenLaut(c, fenster)) {
            return *rahmen;
        }
        QThread::msleep(2);
    }
    return {};
}

// The frame round a mapped window: the window manager's word for it, else Qt's.
QMargins rahmenJetzt(QWidget* w) {
    if (xcb_connection_t* c = x11()) {
        if (const auto rahmen = rahmenLaut(c, static_cast<xcb_window_t>(w->internalWinId()))) {
            return *rahmen;
        }
    }
    return qtRahmen(w);
}

// The name the running window manager gives itself on its check window; empty without one.
QByteArray verwalterName(xcb_connection_t* c, xcb_window_t wurzelfenster) {
    const xcb_atom_t pruef = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const auto aufWurzel = werte(c, wurzelfenster, pruef, XCB_ATOM_WINDOW);
    if (!aufWurzel || aufWurzel->size() != 1 ||
        werte(c, aufWurzel->front(), pruef, XCB_ATOM_WINDOW) != aufWurzel) {
        return {};
    }
    const Antwort<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, aufWurzel->front(), atom(c, "_NET_WM_NAME"),
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                               nullptr));
    if (!r || r->format != 8) {
        return {};
    }
    return {static_cast<const char*>(xcb_get_property_value(r.get())),
            xcb_get_property_value_length(r.get())};
}

// A dialog's title bar carries the close button alone. The Motif hints say so to every window
// manager that reads them; Qt's own leave resizing in and ask for resize handles. Openbox
// ignores the hints' minimise and maximise bits and leaves those buttons off only toolbar
// windows, so there the dialog says it is one, still a dialog for any manager that reads on.
void nurSchliessknopf(QWidget* w) {
    xcb_connection_t* c = x11();
    const auto fenster = static_cast<xcb_window_t>(w->internalWinId());
    if (!c || fenster == XCB_WINDOW_NONE) {
        return;
    }
    constexpr std::uint32_t Funktionen = 1, Verzierungen = 2;
    constexpr std::uint32_t Verschieben = 4, Schliessen = 32;
    constexpr std::uint32_t Rand = 2, Titel = 8;
    const std::uint32_t motif[5] = {Funktionen | Verzierungen, Verschieben | Schliessen,
                                    Rand | Titel, 0, 0};
    const xcb_atom_t motifAtom = atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, fenster, motifAtom, motifAtom, 32, 5, motif);
    if (verwalterName(c, wurzel(c, fenster)) == "Openbox") {
        const xcb_atom_t arten[] = {atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                    atom(c, "_NET_WM_WINDOW_TYPE_DIALOG"),
                                    atom(c, "_NET_WM_WINDOW_TYPE_NORMAL")};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, fenster, atom(c, "_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 3, arten);
    }
    xcb_flush(c);
}

// Brings a form that shows modally back to the front, also when it was minimised or unmapped
// by someone else meanwhile.
void holeNachVorn(QWidget* w) {
    if (w->windowState() & Qt::WindowMinimized) {
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    } else if (w->windowHandle() && !w->windowHandle()->isExposed() && w->internalWinId()) {
        xcb_connection_t* c = x11();
        xcb_map_window(c, static_cast<xcb_window_t>(w->internalWinId()));
        xcb_flush(c);
    }
    w->raise();
    w->activateWindow();
}

// The start of an XI2 device event as it comes over the wire (XIDeviceEvent): Qt takes the
// pointer through XInput 2, so a press comes as one of these rather than as a core event.
struct Xi2Geraeteereignis {
    std::uint8_t response_type;
    std::uint8_t extension;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t event_type;
    std::uint16_t deviceid;
    std::uint32_t time;
    std::uint32_t detail;
    xcb_window_t root;
    xcb_window_t event;
};
static_assert(offsetof(Xi2Geraeteereignis, event) == 24);
constexpr std::uint16_t Xi2KnopfGedrueckt = 4;
constexpr std::uint16_t Xi2BeruehrungBeginnt = 18;

// Qt drops the presses and the close requests that reach a window blocked by a modal one.
// When the modal form cannot be seen (minimised, or unmapped by another client), the player
// would be left with a window that ignores everything; such a press or request fetches the
// modal form instead.
class ModalWaechter : public QAbstractNativeEventFilter {
  public:
    explicit ModalWaechter(xcb_connection_t* c)
        : protokolle_(atom(c, "WM_PROTOCOLS")), loeschen_(atom(c, "WM_DELETE_WINDOW")) {
        const char name[] = "XInputExtension";
        const Antwort<xcb_query_extension_reply_t> r(
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr));
        xi2_ = r && r->present ? r->major_opcode : 0;
    }

    bool nativeEventFilter(const QByteArray& art, void* nachricht, qintptr*) override {
        if (art == "xcb_generic_event_t") {
            const xcb_window_t ziel = blockierbar(static_cast<xcb_generic_event_t*>(nachricht));
            if (ziel != XCB_WINDOW_NONE) {
                // After Qt has dropped the event, outside of its event dispatch.
                QTimer::singleShot(0, qApp, [ziel] { holeModalFuer(ziel); });
            }
        }
        return false;
    }

  private:
    xcb_window_t blockierbar(const xcb_generic_event_t* e) const {
        switch (e->response_type & 0x7f) {
        case XCB_BUTTON_PRESS:
            return reinterpret_cast<const xcb_button_press_event_t*>(e)->event;
        case XCB_GE_GENERIC: {
            const auto* g = reinterpret_cast<const Xi2Geraeteereignis*>(e);
            if (xi2_ != 0 && g->extension == xi2_ &&
                (g->event_type == Xi2KnopfGedrueckt || g->event_type == Xi2BeruehrungBeginnt)) {
                return g->event;
            }
            return XCB_WINDOW_NONE;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
            if (m->format == 32 && m->type == protokolle_ && m->data.data32[0] == loeschen_) {
                return m->window;
            }
            return XCB_WINDOW_NONE;
        }
        default:
            return XCB_WINDOW_NONE;
        }
    }

    static void holeModalFuer(xcb_window_t ziel) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->internalWinId() == ziel) {
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->internalWinId() == ziel) {
                holeNachVorn(modal);
                return;
            }
        }
    }

    xcb_atom_t protokolle_;
    xcb_atom_t loeschen_;
    std::uint8_t xi2_ = 0;
};

void wacheUeberModales() {
    static std::unique_ptr<ModalWaechter> waechter;
    if (!waechter) {
        if (xcb_connection_t* c = x11()) {
            waechter = std::make_unique<ModalWaechter>(c);
            QCoreApplication::instance()->installNativeEventFilter(waechter.get());
        }
    }
}

#else

QMargins erwarteterRahmen(QWidget*) {
    return {};
}

QMargins rahmenJetzt(QWidget* w) {
    return qtRahmen(w);
}

void wacheUeberModales() {}

void nurSchliessknopf(QWidget*) {}

#endif

} // namespace

namespace detail {

void formCreated(Form* form) {
    if (!hauptform) {
        hauptform = form;
        wacheUeberModales();
    }
}

} // namespace detail

Form::Form(Border border) : QWidget(hauptform), rand_(border) {
    if (border == Border::Dialog) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    } else {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                       Qt::WindowCloseButtonHint);
    }
    setFont(standardFont());
    setAutoFillBackground(true);
}

void Form::setColors(const QColor& hintergrund, const QColor& schrift) {
    QPalette pal = palette();
    for (auto rolle : {QPalette::Window, QPalette::Button}) {
        pal.setColor(rolle, hintergrund);
    }
    for (auto rolle : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        pal.setColor(rolle, schrift);
    }
    setPalette(pal);
}

void Form::setClientWidth(int breite) {
    setFixedSize(breite, height());
    bleibAufDemBildschirm();
}

void Form::setClientHeight(int hoehe) {
    setFixedSize(width(), hoehe);
    bleibAufDemBildschirm();
}

void Form::bleibAufDemBildschirm() {
    QScreen* s = screen();
    if (!isVisible() || !s || !zeigtFenster()) {
        return;
    }
    const QMargins rahmen = rahmenJetzt(this);
    const QRect aussen = geometry().marginsAdded(rahmen);
    const QRect passend = fitInto(aussen, s->availableGeometry());
    if (passend != aussen) {
        setGeometry(geometry().translated(passend.topLeft() - aussen.topLeft()));
    }
}

void Form::setVisible(bool visible) {
    if (visible && !gezeigt_) {
        // Placed explicitly: without a window manager Qt would map the window at 0,0. The
        // whole window, frame included, is centred and kept on the screen.
        gezeigt_ = true;
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect bereich = s->availableGeometry();
            QMargins rahmen;
            if (zeigtFenster()) {
                // The window must exist for the question, but not yet be mapped. Not winId():
                // that would make every control of the main form a native window too.
                create();
                rahmen = erwarteterRahmen(this);
            }
            const QSize aussen = size().grownBy(rahmen);
            QRect platz(bereich.x() + (bereich.width() - aussen.width()) / 2,
                        bereich.y() + (bereich.height() - aussen.height()) / 2, aussen.width(),
                        aussen.height());
            if (zeigtFenster()) {
                platz = fitInto(platz, bereich);
            }
            if (rahmen.isNull()) {
                move(platz.topLeft()); // where Qt puts the frame, if it knows of one
            } else {
                setGeometry(QRect(platz.topLeft() + QPoint(rahmen.left(), rahmen.top()), size()));
            }
        }
    }
    if (visible && rand_ == Border::Dialog && zeigtFenster()) {
        // Before it is mapped, which is when a window manager reads what the title bar carries.
        create();
        nurSchliessknopf(this);
    }
    QWidget::setVisible(visible);
}

int Form::showModal() {
    if (schleife_) {
        return mrNone; // already showing
    }
    ergebnis_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop schleife;
    schleife_ = &schleife;
    if (ergebnis_ == mrNone) {
        schleife.exec(QEventLoop::DialogExec);
    }
    schleife_ = nullptr;
    hide();
    return ergebnis_;
}

void Form::setModalResult(int ergebnis) {
    ergebnis_ = ergebnis;
    if (schleife_ && ergebnis != mrNone) {
        schleife_->quit();
    }
}

void Form::closeEvent(QCloseEvent* event) {
    if (schleife_) {
        setModalResult(mrCancel);
    }
    event->accept();
}

void Form::setActiveControl(QWidget* control) {
    if (control) {
        control->setFocus();
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

QFont standardFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(true);
    return f;
}

QRect fitInto(const QRect& fenster, const QRect& bereich) {
    return {aufStrecke(fenster.x(), fenster.width(), bereich.x(), bereich.width()),
            aufStrecke(fenster.y(), fenster.height(), bereich.y(), bereich.height()),
            fenster.width(), fenster.height()};
}

void setLeft(QWidget* w, int left) {
    w->move(left, w->y());
}

void setTop(QWidget* w, int top) {
    w->move(w->x(), top);
}

} // namespace ui
