# A hostile client on the accessibility bus: calls the running program must survive.
"""Run as: dbus-run-session -- /usr/bin/python3 feindlicher_client_test.py PROGRAM [--sanitizer],
in an X server; --sanitizer for a program built with the sanitizers.

Starts PROGRAM with accessibility switched on and sends it, over raw D-Bus calls on the
accessibility bus, what a careless or hostile client may send: table positions outside the board,
text offsets and ranges that Qt 6.4's bridge loops on, press actions while a modal dialog blocks
the main window, and a flood of press actions sent without waiting for their replies. Each call
has a time limit. After each one the program must still answer, a real mouse click through the X
server must show on the screen within a second (read back from the X server), and the board and
the status strip read over the bus must match a model of every flag and scroll so far. A program
that dies or hangs is reported and started anew for the next case.
"""

import ctypes
import os
import re
import socket
import struct
import subprocess
import sys
import time
import unittest

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

PROGRAMM = None
SANITIZER = False  # the sanitizers hold freed memory back: resident memory tells nothing then
FRIST = 3.0  # seconds for a call that must answer at once
# Qt 6.4's bridge itself asks the text for every offset of a range, one by one: with a text that
# answers each offset at once, 0 to 10^8 took it 0.25 s here (0 to 2^31 - 1 never ends: its
# counter wraps). The program's own texts, built anew for every offset, made it minutes. Under
# the sanitizers the program's part of each offset costs many times more: 10^8 of them took
# 4.5 to 6.7 s of processor time on a loaded machine.
FRIST_BEREICH = 5.0
FRIST_BEREICH_SANITIZER = 30.0
KLICK_FRIST = 1.0  # a click must show on the screen within this
FLUT = 100_000  # press actions in the flood
FLUT_VERBINDUNGEN = 4  # the bus allows 50,000 pending calls per connection
FLUT_ANTWORT = 5.0  # seconds from the flood's last message until the program answers again
FLUT_GESAMT = 15.0  # seconds for the whole flood, sending included
FLUT_SCHRITTE = FLUT // 5  # far fewer scroll steps than press actions sent
SPEICHER_KB = 10 * 1024  # resident memory the flood may leave behind
BREITE = HOEHE = 10
MINEN = 10
INT_MAX = 2**31 - 1
SATZANFANG, SATZENDE = 3, 4  # AT-SPI's sentence boundaries
ATSPI = "org.a11y.atspi."


# --- The X server: held open, its pixels read back, a window asked to close. -------------------

class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
        ("obdata", ctypes.c_void_p),
        ("create_image", ctypes.c_void_p),
        ("destroy_image", ctypes.c_void_p),
        ("get_pixel", ctypes.c_void_p),
        ("put_pixel", ctypes.c_void_p),
        ("sub_image", ctypes.c_void_p),
        ("add_pixel", ctypes.c_void_p),
    ]


class XClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessage), ("pad", ctypes.c_long * 24)]


class XServer:
    """One connection for the whole test.

    Xvfb resets itself whenever its last client leaves, and a client connecting during the reset
    fails; the accessibility bus launcher connects and leaves again just as the program starts.
    """

    FEHLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)

    def __init__(self):
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
            ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int,
        ]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent),
        ]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11 = x11
        self.anzeige = x11.XOpenDisplay(None)
        if not self.anzeige:
            sys.exit("cannot connect to the X server")
        # An error (a window gone, a box off the screen) is counted, not the end of the test.
        self.fehler = 0

        def bei_fehler(_anzeige, _ereignis):
            self.fehler += 1
            return 0

        self._bei_fehler = self.FEHLER(bei_fehler)
        x11.XSetErrorHandler(self._bei_fehler)
        self.wurzel = x11.XDefaultRootWindow(self.anzeige)

    def pixel(self, x, y, breite, hoehe):
        """The screen's pixels in the box as the X server holds them, or None."""
        bild = self.x11.XGetImage(
            self.anzeige, self.wurzel, x, y, breite, hoehe, ctypes.c_ulong(-1).value, 2
        )
        if not bild:
            return None
        b = bild.contents
        daten = ctypes.string_at(b.data, b.bytes_per_line * b.height)
        ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)(b.destroy_image)(bild)
        return daten

    def bitte_schliessen(self, fenster):
        """Asks the window to close, as a window manager's close button does."""
        e = XEvent()
        e.xclient.type = 33  # ClientMessage
        e.xclient.window = fenster
        e.xclient.message_type = self.x11.XInternAtom(self.anzeige, b"WM_PROTOCOLS", 0)
        e.xclient.format = 32
        e.xclient.data[0] = self.x11.XInternAtom(self.anzeige, b"WM_DELETE_WINDOW", 0)
        e.xclient.data[1] = 0  # CurrentTime
        self.x11.XSendEvent(self.anzeige, fenster, 0, 0, ctypes.byref(e))
        self.x11.XSync(self.anzeige, 0)


X = XServer()


def sichtbare_fenster(pid, titel):
    """The program's windows with this title that the X server shows."""
    ergebnis = subprocess.run(
        ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", f"^{titel}$"],
        capture_output=True,
        text=True,
    )
    return [int(z) for z in ergebnis.stdout.split()]


def klicke(x, y, knopf):
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", str(knopf)], check=True)


# --- The accessibility bus, spoken to directly. -----------------------------------------------


class KeineAntwort(AssertionError):
    """The program did not answer within the time limit."""


class Weg(AssertionError):
    """The program left the bus (it died) instead of answering."""


class Fehlerantwort:
    """An error the program answered with: an answer too, to a call it cannot serve."""

    def __init__(self, fehler):
        self.name = Gio.DBusError.get_remote_error(fehler)

    def __repr__(self):
        return f"error {self.name}"


def pumpe(sekunden=0.0):
    """Serves the signals that arrived, for `sekunden` at least."""
    kontext = GLib.MainContext.default()
    ende = time.monotonic() + sekunden
    while True:
        while kontext.iteration(False):
            pass
        if time.monotonic() >= ende:
            return
        time.sleep(0.01)


class Bus:
    def __init__(self):
        sitzung = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        antwort = sitzung.call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
            None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 10000, None,
        )
        self.adresse = antwort.unpack()[0]
        self.verbindung = self.neue_verbindung()

    def neue_verbindung(self):
        return Gio.DBusConnection.new_for_address_sync(
            self.adresse,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None,
            None,
        )

    def rufe(self, ziel, pfad, schnittstelle, methode, argumente=None, frist=FRIST):
        """The call's answer; KeineAntwort after `frist`, Weg when the program left."""
        try:
            antwort = self.verbindung.call_sync(
                ziel, pfad, schnittstelle, methode, argumente, None,
                Gio.DBusCallFlags.NONE, int(frist * 1000), None,
            )
        except GLib.Error as e:
            if e.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT):
                raise KeineAntwort(f"{methode}: no answer within {frist:g} s") from None
            fern = Gio.DBusError.get_remote_error(e) if Gio.DBusError.is_remote_error(e) else ""
            if fern in (
                "org.freedesktop.DBus.Error.NoReply",
                "org.freedesktop.DBus.Error.ServiceUnknown",
            ):
                raise Weg(f"{methode}: the program left the bus ({fern})") from None
            raise
        return antwort.unpack()

    def rufe_feindlich(self, *argumente, **benannt):
        """As rufe, and an error reply is returned as a Fehlerantwort."""
        try:
            return self.rufe(*argumente, **benannt)
        except GLib.Error as e:
            if Gio.DBusError.is_remote_error(e):
                return Fehlerantwort(e)
            raise

    def eigenschaft(self, ziel, pfad, schnittstelle, name, frist=FRIST):
        return self.rufe(
            ziel, pfad, "org.freedesktop.DBus.Properties", "Get",
            GLib.Variant("(ss)", (schnittstelle, name)), frist,
        )[0]

    def anwendung_von(self, pid):
        """The bus name of the process's connection, once it has registered with the registry."""
        kinder = self.rufe(
            "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
            ATSPI + "Accessible", "GetChildren",
        )[0]
        for name, _ in kinder:
            try:
                andere = self.rufe(
                    "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)),
                )[0]
            except (GLib.Error, AssertionError):
                continue
            if andere == pid:
                return name
        return None


def flute(adresse, ziel, pfad, anzahl, verbindungen):
    """Sends `anzahl` press actions on `pfad` over raw sockets, none waiting for its reply.

    The messages are written as one block per connection: only the serial differs between them.
    The connections are returned open, so that the bus still holds the calls as theirs.
    """
    vorlage = Gio.DBusMessage.new_method_call(ziel, pfad, ATSPI + "Action", "DoAction")
    vorlage.set_body(GLib.Variant("(i)", (0,)))
    vorlage.set_serial(2)
    blob = vorlage.to_blob(Gio.DBusCapabilityFlags.NONE)
    assert blob[:1] == b"l", "a little-endian message is expected"
    hallo = Gio.DBusMessage.new_method_call(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello"
    )
    hallo.set_serial(1)
    teile = dict(t.split("=", 1) for t in adresse.split(":", 1)[1].split(","))
    offen = []
    for k in range(verbindungen):
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.connect(teile["path"] if "path" in teile else "\0" + teile["abstract"])
        s.sendall(b"\0AUTH EXTERNAL " + str(os.getuid()).encode().hex().encode() + b"\r\n")
        zeile = b""
        while not zeile.endswith(b"\r\n"):
            zeile += s.recv(1)
        if not zeile.startswith(b"OK"):
            raise AssertionError(f"the bus refused the connection: {zeile!r}")
        s.sendall(b"BEGIN\r\n" + hallo.to_blob(Gio.DBusCapabilityFlags.NONE))
        offen.append(s)
    je = anzahl // verbindungen
    for k, s in enumerate(offen):
        block = bytearray(blob * je)
        for i in range(je):
            struct.pack_into("<I", block, i * len(blob) + 8, i + 2)
        s.sendall(block)
    return offen


# --- The program, as the test finds it on the bus. --------------------------------------------

BRETTORT = re.compile(r"auf dem Brett Spalte (\d+), Zeile (\d+)")


class Spiel:
    def __init__(self, bus):
        self.bus = bus
        umgebung = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.prozess = subprocess.Popen(
            [PROGRAMM], env=umgebung, stdin=subprocess.DEVNULL
        )
        self.name = None
        ende = time.monotonic() + 20
        while time.monotonic() < ende and self.lebt():
            try:
                self.name = self.name or bus.anwendung_von(self.prozess.pid)
                if self.name and self.finde_alles():
                    break
            except (GLib.Error, AssertionError, KeyError, StopIteration):
                pass  # the tree is still being built
            time.sleep(0.05)
        else:
            self.beende()
            raise AssertionError("the program did not appear on the accessibility bus")
        # Its notification's name changes, one for each scroll step: the steps that took effect.
        self.meldungen_gezaehlt = 0
        self.abo = bus.verbindung.signal_subscribe(
            self.name, ATSPI + "Event.Object", "PropertyChange", self.meldung, None,
            Gio.DBusSignalFlags.NONE, self._gemeldet,
        )

    def _gemeldet(self, _verbindung, _sender, _pfad, _schnittstelle, _signal, werte):
        if werte.unpack()[0] == "accessible-name":
            self.meldungen_gezaehlt += 1

    def rufe(self, pfad, schnittstelle, methode, argumente=None, frist=FRIST):
        return self.bus.rufe(self.name, pfad, ATSPI + schnittstelle, methode, argumente, frist)

    def rufe_feindlich(self, pfad, schnittstelle, methode, argumente, frist):
        return self.bus.rufe_feindlich(self.name, pfad, ATSPI + schnittstelle, methode,
                                       argumente, frist)

    def name_von(self, pfad):
        return self.bus.eigenschaft(self.name, pfad, ATSPI + "Accessible", "Name")

    def kinder(self, pfad):
        """(path, role name, name) of each child."""
        ergebnis = []
        for _, kind in self.rufe(pfad, "Accessible", "GetChildren")[0]:
            rolle = self.rufe(kind, "Accessible", "GetRoleName")[0]
            ergebnis.append((kind, rolle, self.name_von(kind)))
        return ergebnis

    def finde_alles(self):
        fenster = [k for k in self.kinder("/org/a11y/atspi/accessible/root")
                   if k[1:] == ("frame", "Oktaquad")]
        if not fenster:
            return False
        self.fenster = fenster[0][0]
        teile = {(r, n): p for p, r, n in self.kinder(self.fenster)}
        self.brett = teile[("table", "Spielfeld")]
        self.pfeile = {n: p for (r, n), p in teile.items() if n.startswith("Nach ")}
        self.meldung = next(p for (r, n), p in teile.items() if r == "notification")
        leiste = teile[("status bar", "")]
        self.leiste = {(r, n): p for p, r, n in self.kinder(leiste)}
        self.neues_spiel = self.leiste[("push button", "[Neues Spiel]")]
        self.info = self.leiste[("push button", "Info")]
        self.balken = {n: p for (r, n), p in self.leiste.items() if r == "progress bar"}
        return len(self.pfeile) == 4 and len(self.balken) == 2

    def lebt(self):
        return self.prozess.poll() is None

    def tod(self):
        """How the program ended, for a failure message."""
        code = self.prozess.poll()
        if code is None:
            return "still running"
        return f"killed by signal {-code}" if code < 0 else f"exited with status {code}"

    def rss_kb(self):
        with open(f"/proc/{self.prozess.pid}/status", encoding="ascii") as f:
            for zeile in f:
                if zeile.startswith("VmRSS:"):
                    return int(zeile.split()[1])
        raise AssertionError("no VmRSS")

    def beende(self):
        # Only the program this test started, by its handle; a hung one does not answer SIGTERM.
        if self.lebt():
            self.prozess.terminate()
            try:
                self.prozess.wait(timeout=3)
            except subprocess.TimeoutExpired:
                self.prozess.kill()
                self.prozess.wait()
        if getattr(self, "abo", None) is not None:
            self.bus.verbindung.signal_unsubscribe(self.abo)
            self.abo = None

    def ausmass(self, pfad):
        """(x, y, width, height) on the screen."""
        return self.rufe(pfad, "Component", "GetExtents", GLib.Variant("(u)", (0,)))[0]

    def mitte(self, pfad):
        x, y, b, h = self.ausmass(pfad)
        return x + b // 2, y + h // 2

    def zellen(self):
        """The board's cells in table order: (path, name, board column, board row)."""
        ergebnis = []
        for _, pfad in self.rufe(self.brett, "Accessible", "GetChildren")[0]:
            # Qt's bridge answers no GetAll: the two properties one by one.
            beschreibung = self.bus.eigenschaft(self.name, pfad, ATSPI + "Accessible",
                                                "Description")
            ort = BRETTORT.search(beschreibung)
            if ort is None:
                raise AssertionError(f"cell without its board place: {beschreibung!r}")
            ergebnis.append((pfad, self.name_von(pfad), int(ort.group(1)), int(ort.group(2))))
        return ergebnis

    def oben_links(self):
        return self.zellen()[0][2:]

    def oeffne_info(self):
        """Clicks "[?]" with the mouse; returns the rules box's path once the dialog shows."""
        klicke(*self.mitte(self.info), 1)
        ende = time.monotonic() + 5
        while time.monotonic() < ende:
            for pfad, rolle, name in self.kinder("/org/a11y/atspi/accessible/root"):
                if (rolle, name) == ("dialog", "Info"):
                    for kind, _, kind_name in self.kinder(pfad):
                        if kind_name == "Spielregeln" and sichtbare_fenster(
                            self.prozess.pid, "Info"
                        ):
                            return kind
            time.sleep(0.05)
        raise AssertionError("the info dialog did not open on a click on [?]")

    def schliesse(self, titel):
        for fenster in sichtbare_fenster(self.prozess.pid, titel):
            X.bitte_schliessen(fenster)
        ende = time.monotonic() + 5
        while sichtbare_fenster(self.prozess.pid, titel):
            if time.monotonic() > ende:
                raise AssertionError(f"the {titel} dialog did not close")
            time.sleep(0.05)


class Modell:
    """What the board must show after the test's own flags and scrolls: no cell is revealed."""

    def __init__(self, oben_links):
        self.flaggen = set()  # board (column, row) with a flag
        self.oben = oben_links  # the board cell shown at the table's top left

    def gezeigt(self, zeile, spalte):
        """The board cell at table position (zeile, spalte), counted from 0."""
        return (
            (self.oben[0] - 1 + spalte) % BREITE + 1,
            (self.oben[1] - 1 + zeile) % HOEHE + 1,
        )

    def nach_oben(self, schritte):
        # "Nach oben" shows the board row above on top: row 1 gives way to row 10.
        self.oben = (self.oben[0], (self.oben[1] - 1 - schritte) % HOEHE + 1)

    def rechtsklick(self, feld):
        if feld in self.flaggen:
            self.flaggen.remove(feld)
        elif len(self.flaggen) < MINEN:
            self.flaggen.add(feld)


# The cases share one running program while it survives them, and run in the order of their
# names; a program that died or hung is started anew for the next case.
class FeindlicherClient(unittest.TestCase):
    dauern = []

    @classmethod
    def setUpClass(cls):
        cls.bus = Bus()
        # A client listens to name changes: the program then sends them, and the test counts the
        # notification's, one for each scroll step.
        cls.bus.rufe(
            "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", ATSPI + "Registry",
            "RegisterEvent",
            GLib.Variant("(sass)", ("object:property-change:accessible-name", [], "")),
        )
        cls.spiel = None
        cls.modell = None
        cls.klicks = 0

    @classmethod
    def tearDownClass(cls):
        if cls.spiel is not None:
            cls.spiel.beende()
        print("\ncase durations:", file=sys.stderr)
        for fall, sekunden in cls.dauern:
            print(f"  {sekunden:7.3f} s  {fall}", file=sys.stderr)

    def bereit(self):
        """A running program that answers and shows what the model holds."""
        cls = type(self)
        if cls.spiel is not None and cls.spiel.lebt():
            return cls.spiel
        if cls.spiel is not None:
            cls.spiel.beende()
        cls.spiel = Spiel(cls.bus)
        cls.modell = Modell(cls.spiel.oben_links())
        # The name changes are heard from here on: the first scroll step is heard before any
        # case relies on it.
        self.rolle_nach_oben(cls.spiel, "the start")
        return cls.spiel

    def verwirf(self, spiel):
        """A program that hung, or whose state the test no longer knows, is ended."""
        spiel.beende()

    def rolle_nach_oben(self, spiel, wann):
        """One press action on "Nach oben" scrolls one row, and tells it once."""
        vorher = spiel.meldungen_gezaehlt
        spiel.rufe(spiel.pfeile["Nach oben"], "Action", "DoAction", GLib.Variant("(i)", (0,)))
        ende = time.monotonic() + 3
        while spiel.meldungen_gezaehlt == vorher and time.monotonic() < ende:
            pumpe(0.02)
        pumpe(0.2)
        self.assertEqual(
            spiel.meldungen_gezaehlt - vorher, 1, f"{wann}: one press action, one scroll step"
        )
        self.modell.nach_oben(1)
        self.assertEqual(spiel.oben_links(), self.modell.oben, f"{wann}: the board scrolled")

    # --- what every case is followed by ---

    def ruhiges_bild(self, x, y, b, h):
        """The box's pixels once they stay the same for 0.1 s (a repaint may still be due)."""
        bild = X.pixel(x, y, b, h)
        ende = time.monotonic() + 2
        while time.monotonic() < ende:
            time.sleep(0.1)
            neu = X.pixel(x, y, b, h)
            if neu == bild:
                return bild
            bild = neu
        self.fail("the screen does not come to rest")

    def klick_zeigt_sich(self, spiel, fall):
        """A right click through the X server sets or takes off a flag, on the screen at once."""
        cls = type(self)
        zellen = spiel.zellen()
        if len(self.modell.flaggen) >= 5:
            # Taken off again, so that a flag is always left to set.
            ziel = min(self.modell.flaggen)
            index = next(i for i, z in enumerate(zellen) if z[2:] == ziel)
        else:
            index = (7 + 37 * cls.klicks) % (BREITE * HOEHE)
        cls.klicks += 1
        x, y = spiel.mitte(zellen[index][0])
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        box = (x - 5, y - 5, 11, 11)
        vorher = self.ruhiges_bild(*box)
        gemeldet = spiel.meldungen_gezaehlt
        subprocess.run(["xdotool", "click", "3"], check=True)
        start = time.monotonic()
        while X.pixel(*box) == vorher:
            if time.monotonic() - start > KLICK_FRIST:
                self.fail(f"after {fall}: a right click on a cell showed nothing within "
                          f"{KLICK_FRIST:g} s")
            time.sleep(0.01)
        self.modell.rechtsklick(zellen[index][2:])
        # The move's notification too, so that the count of scroll steps starts after it.
        ende = time.monotonic() + 3
        while spiel.meldungen_gezaehlt == gemeldet and time.monotonic() < ende:
            pumpe(0.02)
        self.assertEqual(spiel.meldungen_gezaehlt, gemeldet + 1, f"after {fall}: the flag told")

    def brett_wie_modell(self, spiel, fall):
        zellen = spiel.zellen()
        self.assertEqual(len(zellen), BREITE * HOEHE)
        for index, (_, name, spalte, zeile) in enumerate(zellen):
            erwartet = self.modell.gezeigt(index // BREITE, index % BREITE)
            self.assertEqual((spalte, zeile), erwartet, f"after {fall}: table cell {index}")
            wort = "markiert" if erwartet in self.modell.flaggen else "verdeckt"
            self.assertEqual(name, wort, f"after {fall}: board cell {erwartet}")
        # A flag counts as cleared, as a revealed cell does.
        rest = MINEN - len(self.modell.flaggen)
        anteil = len(self.modell.flaggen) * 100 // (BREITE * HOEHE)
        texte = sorted(spiel.name_von(p) for (r, _), p in spiel.leiste.items() if r == "label")
        self.assertEqual(texte, sorted([f"Minen: {rest}", f"Gesäubert: {anteil}%"]),
                         f"after {fall}: the status strip")
        self.assertEqual(spiel.name_von(spiel.neues_spiel), "[Neues Spiel]", f"after {fall}")
        for balken, erwartet in (("Verbliebene Minen", rest), ("Gesäubert", anteil)):
            wert = self.bus.eigenschaft(spiel.name, spiel.balken[balken], ATSPI + "Value",
                                        "CurrentValue")
            self.assertEqual(wert, erwartet, f"after {fall}: the bar {balken}")

    def danach(self, spiel, fall):
        """The program lives, answers, shows a click at once and the board the model holds."""
        self.assertTrue(spiel.lebt(), f"after {fall}: the program {spiel.tod()}")
        spiel.name_von(spiel.fenster)
        self.klick_zeigt_sich(spiel, fall)
        self.brett_wie_modell(spiel, fall)

    def beobachtet(self, spiel, fall, arbeit):
        """Runs `arbeit()`; a program that died or hung fails the case and is not used again."""
        meldung = None
        try:
            arbeit()
        except Weg as e:
            try:
                spiel.prozess.wait(timeout=2)  # the bus may tell before the process is reaped
            except subprocess.TimeoutExpired:
                pass
            meldung = f"{fall}: the program {spiel.tod()} ({e})"
        except KeineAntwort as e:
            meldung = f"{fall}: {e}; {prozessorzeit(spiel.prozess.pid)}"
        except BaseException:
            self.verwirf(spiel)
            raise
        if meldung is not None:
            self.verwirf(spiel)
            self.fail(meldung)

    def fall(self, fall, anfrage, frist=FRIST, pruefe=None, info=False):
        """Sends one call, `anfrage(spiel, pfad, frist)`, where `info` with the info dialog open
        and `pfad` its rules box, and checks the program after it."""
        with self.subTest(fall=fall):
            spiel = self.bereit()

            def arbeit():
                pfad = spiel.oeffne_info() if info else None
                start = time.monotonic()
                try:
                    antwort = anfrage(spiel, pfad, frist)
                finally:
                    type(self).dauern.append((fall, time.monotonic() - start))
                if pruefe is not None:
                    pruefe(antwort)
                if info:
                    spiel.schliesse("Info")
                self.danach(spiel, fall)

            self.beobachtet(spiel, fall, arbeit)

    # --- the cases ---

    def test_0_gueltige_aufrufe(self):
        """The same calls within the board and the text answer what is there, and the checks
        after them pass: what the cases below find is the hostile argument's doing."""

        def anfrage(methode, signatur, werte, erwartet):
            def rufe(spiel, _pfad, frist):
                antwort = spiel.rufe(spiel.brett, "Table", methode, GLib.Variant(signatur, werte),
                                     frist)
                self.assertEqual(antwort, erwartet, methode)

            return rufe

        self.fall("Table.GetRowExtentAt(3, 4)", anfrage("GetRowExtentAt", "(ii)", (3, 4), (1,)))
        self.fall("Table.IsSelected(3, 4)", anfrage("IsSelected", "(ii)", (3, 4), (False,)))
        self.fall(
            "Table.GetRowColumnExtentsAtIndex(34)",
            anfrage("GetRowColumnExtentsAtIndex", "(i)", (34,), (True, 3, 4, 1, 1, False)),
        )

        def satz(spiel, pfad, frist):
            text = spiel.rufe(pfad, "Text", "GetTextAtOffset",
                              GLib.Variant("(iu)", (0, SATZANFANG)), frist)
            self.assertEqual(text[1], 0, text)
            self.assertTrue(text[0].startswith("Oktaquad funktioniert"), text)

        self.fall("Spielregeln: Text.GetTextAtOffset(0, SENTENCE_START)", satz, info=True)

        def bereich(spiel, _pfad, frist):
            balken = spiel.balken["Verbliebene Minen"]
            anzahl = self.bus.eigenschaft(spiel.name, balken, ATSPI + "Text", "CharacterCount")
            x, y, b, h = spiel.rufe(balken, "Text", "GetRangeExtents",
                                    GLib.Variant("(iiu)", (0, anzahl, 0)), frist)
            bx, by, bb, bh = spiel.ausmass(balken)
            # The text is laid along the bar from its left edge, one line high.
            self.assertTrue(b > 0 and h > 0, (x, y, b, h))
            self.assertTrue(x == bx and by <= y and y + h <= by + bh,
                            ((x, y, b, h), (bx, by, bb, bh)))

        self.fall("Verbliebene Minen: Text.GetRangeExtents(0, characterCount)", bereich)

    def test_1_tabelle_ausserhalb_des_bretts(self):
        """Table positions off the board: Qt 6.4's bridge used the null cell it got."""

        def tabelle(methode, *werte):
            signatur = "(" + "i" * len(werte) + ")"
            return lambda spiel, _pfad, frist: spiel.rufe_feindlich(
                spiel.brett, "Table", methode, GLib.Variant(signatur, werte), frist
            )

        # An error reply, or an answer that no cell is there.
        def nicht_gewaehlt(antwort):
            if not isinstance(antwort, Fehlerantwort):
                self.assertEqual(antwort, (False,), "a cell off the board is not selected")

        # An error reply, a failure, or a place that is none: Qt's bridge reports success for
        # any cell it gets, so the place off the board says it is no cell.
        def keine_zelle(antwort):
            if not isinstance(antwort, Fehlerantwort) and antwort[0]:
                self.assertEqual(antwort[1:], (-1, -1, 0, 0, False), "a cell off the board")

        for methode in ("GetRowExtentAt", "GetColumnExtentAt", "IsSelected"):
            for zeile, spalte in ((-1, 0), (0, -1), (HOEHE, 0), (0, BREITE)):
                self.fall(
                    f"Table.{methode}({zeile}, {spalte})",
                    tabelle(methode, zeile, spalte),
                    pruefe=nicht_gewaehlt if methode == "IsSelected" else None,
                )
        for index in (-1, BREITE * HOEHE):
            self.fall(
                f"Table.GetRowColumnExtentsAtIndex({index})",
                tabelle("GetRowColumnExtentsAtIndex", index),
                pruefe=keine_zelle,
            )

    def text_faelle(self, ziel, info):
        def pfad_von(spiel, pfad):
            return pfad if info else spiel.balken[ziel]

        for grenze, grenzname in ((SATZANFANG, "SENTENCE_START"), (SATZENDE, "SENTENCE_END")):
            for stelle in ("characterCount", -1):

                def anfrage(spiel, pfad, frist, grenze=grenze, stelle=stelle):
                    pfad = pfad_von(spiel, pfad)
                    ganz = spiel.rufe(pfad, "Text", "GetText", GLib.Variant("(ii)", (0, -1)))[0]
                    anzahl = self.bus.eigenschaft(spiel.name, pfad, ATSPI + "Text",
                                                  "CharacterCount")
                    self.assertEqual(len(ganz), anzahl)
                    versatz = anzahl if stelle == "characterCount" else stelle
                    antwort = spiel.rufe_feindlich(
                        pfad, "Text", "GetTextAtOffset", GLib.Variant("(iu)", (versatz, grenze)),
                        frist,
                    )
                    if isinstance(antwort, Fehlerantwort):
                        return
                    # Nothing, or a piece of the text where it stands.
                    text, anfang, ende = antwort
                    if text:
                        self.assertTrue(0 <= anfang < ende <= anzahl, (text, anfang, ende))
                        self.assertEqual(text, ganz[anfang:ende])
                    else:
                        self.assertEqual(anfang, ende, (text, anfang, ende))

                self.fall(f"{ziel}: Text.GetTextAtOffset({stelle}, {grenzname})", anfrage,
                          info=info)

    def test_2_satzgrenzen_am_ende_des_texts(self):
        """A sentence at the end of the text, or before its start: Qt 6.4 looped for good."""
        self.text_faelle("Verbliebene Minen", False)
        self.text_faelle("Gesäubert", False)
        self.text_faelle("Spielregeln", True)

    def test_3_riesiger_bereich(self):
        """A range of a hundred million offsets: Qt 6.4's bridge asks for every offset in it,
        and each answer must cost next to nothing. (To exactly 2^31-1 its loop never ends, in
        every Qt 6.4 program, whatever the text answers: docs/accessibility.md.)"""
        for ziel, info in (("Verbliebene Minen", False), ("Gesäubert", False),
                           ("Spielregeln", True)):

            def anfrage(spiel, pfad, frist, ziel=ziel, info=info):
                pfad = pfad if info else spiel.balken[ziel]
                return spiel.rufe_feindlich(
                    pfad, "Text", "GetRangeExtents", GLib.Variant("(iiu)", (0, 10**8, 0)),
                    frist,
                )

            self.fall(f"{ziel}: Text.GetRangeExtents(0, 10^8)", anfrage, FRIST_BEREICH,
                      info=info)

    def test_4_hinter_einem_modalen_dialog(self):
        """Press actions act only where the same click would: not behind a modal dialog."""
        fall = "press actions behind the info dialog"
        spiel = self.bereit()

        def arbeit():
            spiel.oeffne_info()
            oben = spiel.oben_links()
            gezaehlt = spiel.meldungen_gezaehlt
            start = time.monotonic()
            for pfad in (spiel.pfeile["Nach oben"], spiel.pfeile["Nach links"], spiel.neues_spiel):
                spiel.rufe(pfad, "Action", "DoAction", GLib.Variant("(i)", (0,)))
            type(self).dauern.append((fall, time.monotonic() - start))
            # A queued click runs at once: a look after a second finds what it did.
            pumpe(1.0)
            fehler = []
            if spiel.oben_links() != oben or spiel.meldungen_gezaehlt != gezaehlt:
                fehler.append(
                    f"the board scrolled behind the dialog: top left {oben} became "
                    f"{spiel.oben_links()}, {spiel.meldungen_gezaehlt - gezaehlt} scroll steps told"
                )
            if sichtbare_fenster(spiel.prozess.pid, "Neues Spiel"):
                fehler.append("[Neues Spiel]'s press action opened its dialog over the info dialog")
            if fehler:
                self.fail("; ".join(fehler))
            spiel.schliesse("Info")
            # Once the dialog is closed, the same press acts again.
            self.rolle_nach_oben(spiel, "after the info dialog closed")
            self.danach(spiel, fall)

        self.beobachtet(spiel, fall, arbeit)

    def test_5_flut_von_druckaktionen(self):
        """100,000 press actions on one arrow, sent without waiting for their replies."""
        fall = f"{FLUT} press actions on Nach oben"
        spiel = self.bereit()
        offen = []

        def arbeit():
            pumpe(0.5)
            rss_vorher = spiel.rss_kb()
            gezaehlt = spiel.meldungen_gezaehlt
            start = time.monotonic()
            offen.extend(flute(self.bus.adresse, spiel.name, spiel.pfeile["Nach oben"], FLUT,
                               FLUT_VERBINDUNGEN))
            gesendet = time.monotonic()
            # A limit beyond the one checked, to measure what it takes.
            spiel.bus.eigenschaft(spiel.name, spiel.fenster, ATSPI + "Accessible", "Name",
                                  frist=60)
            geantwortet = time.monotonic()
            type(self).dauern.append((fall + ", sending", gesendet - start))
            type(self).dauern.append((fall + ", until it answers", geantwortet - start))
            # The steps that took effect, until none comes for a second.
            ende = time.monotonic() + 60
            zuletzt, seit = spiel.meldungen_gezaehlt, time.monotonic()
            while time.monotonic() - seit < 1.0 and time.monotonic() < ende:
                pumpe(0.05)
                if spiel.meldungen_gezaehlt != zuletzt:
                    zuletzt, seit = spiel.meldungen_gezaehlt, time.monotonic()
            schritte = spiel.meldungen_gezaehlt - gezaehlt
            # Memory freed late is given a few seconds.
            rss = spiel.rss_kb()
            ende = time.monotonic() + 3
            while rss > rss_vorher + SPEICHER_KB and time.monotonic() < ende and not SANITIZER:
                time.sleep(0.1)
                rss = spiel.rss_kb()
            print(
                f"\nflood: sent in {gesendet - start:.2f} s, answered "
                f"{geantwortet - gesendet:.2f} s after, {schritte} scroll steps, "
                f"VmRSS {rss_vorher} -> {rss} kB",
                file=sys.stderr,
            )
            fehler = []
            if geantwortet - gesendet > FLUT_ANTWORT:
                fehler.append(f"answered {geantwortet - gesendet:.1f} s after the flood was sent, "
                              f"not within {FLUT_ANTWORT:g} s")
            if geantwortet - start > FLUT_GESAMT:
                fehler.append(f"the flood took {geantwortet - start:.1f} s, not {FLUT_GESAMT:g} s")
            if not 1 <= schritte <= FLUT_SCHRITTE:
                fehler.append(f"{schritte} scroll steps of {FLUT} press actions took effect, "
                              f"not between 1 and {FLUT_SCHRITTE}")
            if rss > rss_vorher + SPEICHER_KB and not SANITIZER:
                fehler.append(f"resident memory grew from {rss_vorher} to {rss} kB and stayed")
            # The board moved by the steps it told, and plays on.
            self.modell.nach_oben(schritte)
            self.assertEqual(spiel.oben_links(), self.modell.oben, f"{fall}: the top left cell")
            self.danach(spiel, fall)
            if fehler:
                self.fail(f"{fall}: " + "; ".join(fehler))

        try:
            self.beobachtet(spiel, fall, arbeit)
        finally:
            for s in offen:
                s.close()


def prozessorzeit(pid):
    """The process's processor time so far, to tell a busy hang from a waiting one."""
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as f:
            felder = f.read().rsplit(")", 1)[1].split()
        takt = os.sysconf("SC_CLK_TCK")
        return f"it had used {(int(felder[11]) + int(felder[12])) / takt:.1f} s of processor time"
    except OSError:
        return "it is gone"


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: feindlicher_client_test.py PROGRAM")
    PROGRAMM = sys.argv.pop(1)
    if "--sanitizer" in sys.argv:
        sys.argv.remove("--sanitizer")
        SANITIZER = True
        FRIST_BEREICH = FRIST_BEREICH_SANITIZER
    unittest.main()
