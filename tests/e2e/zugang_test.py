# Reads and plays the running program over the accessibility bus (AT-SPI), as a screen reader does.
"""Run as: dbus-run-session -- /usr/bin/python3 zugang_test.py PROGRAM, inside an X server.

Starts PROGRAM with accessibility switched on, finds it on the bus by its process id and checks
the controls' names, the counters' live texts and the board's table of cells; then flags and
reveals cells through their actions and reads the results back from the bus.
"""

import ctypes
import os
import random
import re
import subprocess
import sys
import time
import unittest


def halte_x_verbindung():
    """Keeps a connection to the X server open for the whole test.

    Xvfb resets itself whenever its last client leaves, and a client connecting during the reset
    fails. The accessibility bus launcher, started by the first question on the bus, connects and
    leaves again just as the program starts.
    """
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    anzeige = x11.XOpenDisplay(None)
    if not anzeige:
        sys.exit("cannot connect to the X server")
    return anzeige


X_VERBINDUNG = halte_x_verbindung()

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

PROGRAMM = None
FRIST = 20.0  # seconds to wait for anything the program should do at once


def warte_auf(bedingung, frist=FRIST):
    """Returns the first true value of `bedingung`, serving the event loop meanwhile."""
    ende = time.monotonic() + frist
    kontext = GLib.MainContext.default()
    while time.monotonic() < ende:
        try:
            wert = bedingung()
        except GLib.Error:
            wert = None  # the tree is still being built
        if wert:
            return wert
        while kontext.iteration(False):
            pass
        time.sleep(0.05)
    return None


def nachfahren(wurzel):
    """Every accessible below `wurzel`, the board's cells excepted (they are many)."""
    stapel = [wurzel]
    while stapel:
        knoten = stapel.pop()
        if knoten is None:
            continue
        yield knoten
        if knoten.getRole() != pyatspi.ROLE_TABLE:
            stapel.extend(knoten[i] for i in range(knoten.childCount))


def finde(wurzel, name, rolle=None):
    for knoten in nachfahren(wurzel):
        if knoten.name == name and (rolle is None or knoten.getRole() == rolle):
            return knoten
    return None


def aktion(zelle, name):
    aktionen = zelle.queryAction()
    namen = [aktionen.getName(i) for i in range(aktionen.nActions)]
    if name not in namen:
        raise AssertionError(f"no action {name!r} among {namen}")
    aktionen.doAction(namen.index(name))


# The tests share one running program and run in the order of their names: reading first.
class Zugang(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        umgebung = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        cls.prozess = subprocess.Popen([PROGRAMM], env=umgebung, stdin=subprocess.DEVNULL)
        desktop = pyatspi.Registry.getDesktop(0)

        def anwendung():
            for app in desktop:
                if app is not None and app.get_process_id() == cls.prozess.pid:
                    return app
            return None

        cls.app = warte_auf(anwendung)
        if cls.app is None:
            cls.tearDownClass()
            raise AssertionError("the program did not appear on the accessibility bus")
        cls.fenster = warte_auf(lambda: finde(cls.app, "Oktaquad"))
        cls.brett = warte_auf(lambda: finde(cls.fenster, "Spielfeld", pyatspi.ROLE_TABLE))

    @classmethod
    def tearDownClass(cls):
        # Only the program this test started, by its process id.
        if cls.prozess.poll() is None:
            cls.prozess.terminate()
            try:
                cls.prozess.wait(timeout=10)
            except subprocess.TimeoutExpired:
                cls.prozess.kill()
                cls.prozess.wait()

    def test_1_steuerelemente_haben_namen(self):
        self.assertIsNotNone(self.fenster)
        faelle = [
            ("Nach oben", pyatspi.ROLE_PUSH_BUTTON),
            ("Nach links", pyatspi.ROLE_PUSH_BUTTON),
            ("Nach unten", pyatspi.ROLE_PUSH_BUTTON),
            ("Nach rechts", pyatspi.ROLE_PUSH_BUTTON),
            ("Info", pyatspi.ROLE_PUSH_BUTTON),
            ("Verbliebene Minen", pyatspi.ROLE_PROGRESS_BAR),
            ("Gesäubert", pyatspi.ROLE_PROGRESS_BAR),
            ("Spielfeld", pyatspi.ROLE_TABLE),
            # The counters and the new game button read their live texts.
            ("Minen: 10", pyatspi.ROLE_LABEL),
            ("Gesäubert: 0%", pyatspi.ROLE_LABEL),
            ("[Neues Spiel]", pyatspi.ROLE_PUSH_BUTTON),
        ]
        for name, rolle in faelle:
            with self.subTest(name=name):
                self.assertIsNotNone(finde(self.fenster, name, rolle))

    def test_2_brett_ist_eine_tabelle_von_zellen_an_ihrem_platz(self):
        self.assertIsNotNone(self.brett)
        tabelle = self.brett.queryTable()
        self.assertEqual((tabelle.nRows, tabelle.nColumns), (10, 10))
        self.assertEqual(self.brett.childCount, 100)
        bx, by, _, _ = self.brett.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        for zeile, spalte in [(0, 0), (0, 9), (4, 7), (9, 9)]:
            with self.subTest(zeile=zeile, spalte=spalte):
                zelle = tabelle.getAccessibleAt(zeile, spalte)
                self.assertEqual(zelle.getRole(), pyatspi.ROLE_TABLE_CELL)
                self.assertEqual(zelle.name, "verdeckt")
                self.assertEqual(zelle.getIndexInParent(), zeile * 10 + spalte)
                # The cell's square, 22 pixels round its centre on the board surface.
                x, y, b, h = zelle.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                self.assertEqual(
                    (x - bx, y - by, b, h), ((spalte + 1) * 22 - 11, (zeile + 1) * 22 - 11, 22, 22)
                )
                self.assertFalse(zelle.getState().contains(pyatspi.STATE_DEFUNCT))

    def test_2a_jeder_mausklick_kommt_an(self):
        """A player with the mouse while assistive technology listens: every click lands, also
        quick ones with a hand's jitter of 0 to 2 pixels. The board is left as it was."""
        self.assertIsNotNone(self.brett)
        zufall = random.Random(27)

        def klicke(mitte, knopf, mal):
            """`mal` clicks at once, each somewhere within 2 pixels right of and below `mitte`."""
            befehl = []
            for _ in range(mal):
                x, y = mitte[0] + zufall.randint(0, 2), mitte[1] + zufall.randint(0, 2)
                befehl += ["mousemove", str(x), str(y), "click", str(knopf)]
            subprocess.run(["xdotool", *befehl], check=True)

        def mitte_von(objekt):
            x, y, b, h = objekt.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return x + b // 2, y + h // 2

        # Three quick right clicks set a flag, or take it off: a lost click leaves the opposite.
        zelle = self.brett.queryTable().getAccessibleAt(4, 4)
        for folge in range(12):
            klicke(mitte_von(zelle), 3, 3)
            zaehler = "Minen: 9" if folge % 2 == 0 else "Minen: 10"
            self.assertTrue(
                warte_auf(lambda: finde(self.fenster, zaehler, pyatspi.ROLE_LABEL)),
                f"burst {folge}: the counter does not show {zaehler!r}",
            )
        # Bursts of five clicks on an arrow scroll five rows each, once round the board.
        pfeil = finde(self.fenster, "Nach oben", pyatspi.ROLE_PUSH_BUTTON)
        zeile = re.compile(r"Zeile (\d+)")

        def oben():
            ecke = self.brett.queryTable().getAccessibleAt(0, 0)
            return int(zeile.search(ecke.description).group(1))

        anfang = oben()
        for ziel in (anfang % 10 + 5 if anfang <= 5 else anfang - 5, anfang):
            klicke(mitte_von(pfeil), 1, 5)
            self.assertTrue(warte_auf(lambda: oben() == ziel), f"row {oben()} on top, not {ziel}")

    def test_3_aktionen_der_zellen_ziehen(self):
        self.assertIsNotNone(self.brett)
        tabelle = self.brett.queryTable()
        zelle = tabelle.getAccessibleAt(0, 0)
        aktion(zelle, "Markieren")
        self.assertTrue(
            warte_auf(lambda: finde(self.fenster, "Minen: 9", pyatspi.ROLE_LABEL)),
            "a flag through the cell's action lowers the mine counter",
        )
        # No cell tells its own change (one move can change hundreds): a client reads
        # the cell anew and finds its new name.
        self.assertTrue(warte_auf(lambda: zelle.name == "markiert"), zelle.name)
        # The move's result shows in the main window's notification.
        rahmen = finde(self.app, "Oktaquad", pyatspi.ROLE_FRAME)
        self.assertIsNotNone(rahmen, "the main window is no frame")
        meldung = finde(rahmen, "markiert, Minen: 9", pyatspi.ROLE_NOTIFICATION)
        self.assertIsNotNone(meldung, "the window has no notification")
        self.assertTrue(meldung.getState().contains(pyatspi.STATE_SHOWING))

        # Reveal cells until one opens; a mine ends the game, which the button tells.
        for index in range(1, 100):
            zelle = tabelle.getAccessibleAt(index // 10, index % 10)
            if zelle.name != "verdeckt":
                continue
            aktion(zelle, "Press")
            self.assertTrue(
                warte_auf(lambda: zelle.name != "verdeckt"), "the press revealed nothing"
            )
            if zelle.name == "explodiert":
                self.assertIsNotNone(
                    warte_auf(lambda: finde(self.fenster, "Verloren!", pyatspi.ROLE_PUSH_BUTTON))
                )
                break  # the game is over and ignores further presses
            self.assertRegex(zelle.name, r"^(leer|[1-8])$")
            geraeumt = warte_auf(
                lambda: next(
                    (
                        k
                        for k in nachfahren(self.fenster)
                        if k.getRole() == pyatspi.ROLE_LABEL
                        and k.name.startswith("Gesäubert: ")
                        and k.name != "Gesäubert: 0%"
                    ),
                    None,
                )
            )
            self.assertIsNotNone(geraeumt, "the cleared share did not grow")
            break


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: zugang_test.py PROGRAM")
    PROGRAMM = sys.argv.pop(1)
    unittest.main()
