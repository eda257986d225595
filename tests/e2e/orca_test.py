# Plays the program with the Orca screen reader as a blind player does, reading what Orca speaks.
"""Run as: dbus-run-session -- /usr/bin/python3 orca_test.py PROGRAM, in an X server with openbox.

Starts Orca in a private home with its debug file, then PROGRAM with accessibility on, and sends
only the keys an Orca user presses (desktop layout, NumLock off) through XTest. Every check waits,
with a time limit, for Orca's answer to its key: what Orca says from its handling of that key on.
"""

import bisect
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAMM = None
FRIST = 20.0  # seconds to wait for an utterance that should come at once
AUSGABE = re.compile(r"SPEECH OUTPUT: '(.*)'[\[{]")
ZELLWORT = re.compile(r"^(verdeckt|markiert|leer|[1-8]|explodiert|Mine|Fehlmarkierung)$")
# The lines with which Orca begins and ends its handling of a key it takes.
TASTE_GENOMMEN = "vvvvv CONSUME ATSPI_KEY_PRESSED_EVENT"
TASTE_FERTIG = "^^^^^ CONSUME ATSPI_KEY_PRESSED_EVENT"
KLICK = re.compile(r"Generating b\dc mouse event")
AUSGANG_ODER_KNOPF = re.compile(r"^(\[Neues Spiel\]|Verloren!|Gewonnen!)")

EINSTELLUNGEN = {
    "general": {
        "enableSpeech": True,
        "speechServerFactory": "speechdispatcherfactory",
        "speechServerInfo": None,
        "keyboardLayout": 1,
        "orcaModifierKeys": ["Insert", "KP_Insert"],
        "enableBraille": False,
        "enableKeyEcho": False,
        "enableSound": False,
        "firstStart": False,
        "startingProfile": ["Default", "default"],
        "activeProfile": ["Default", "default"],
    },
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {},
}


def richte_heim_ein(wurzel):
    """A private home for Orca and the speech server: settings, and no sound output at all."""
    umgebung = dict(os.environ)
    for name, ordner in [
        ("HOME", "heim"),
        ("XDG_CONFIG_HOME", "heim/config"),
        ("XDG_DATA_HOME", "heim/data"),
        ("XDG_CACHE_HOME", "heim/cache"),
    ]:
        umgebung[name] = os.path.join(wurzel, ordner)
        os.makedirs(umgebung[name], exist_ok=True)
    orca = os.path.join(umgebung["XDG_DATA_HOME"], "orca")
    os.makedirs(orca)
    with open(os.path.join(orca, "user-settings.conf"), "w", encoding="utf-8") as f:
        json.dump(EINSTELLUNGEN, f)
    # The debug file is written line by line, so it can be read while Orca runs.
    with open(os.path.join(orca, "orca-customizations.py"), "w", encoding="utf-8") as f:
        f.write(
            "from orca import debug\n"
            "if debug.debugFile is not None:\n"
            "    debug.debugFile.reconfigure(line_buffering=True)\n"
        )
    sprache = os.path.join(umgebung["XDG_CONFIG_HOME"], "speech-dispatcher")
    os.makedirs(sprache)
    os.makedirs(os.path.join(wurzel, "speechd-log"))
    with open(os.path.join(sprache, "speechd.conf"), "w", encoding="utf-8") as f:
        f.write(
            'AudioOutputMethod "libao"\n'
            'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
            "DefaultModule espeak-ng\n"
            f'LogDir "{os.path.join(wurzel, "speechd-log")}"\n'
        )
    # Without a sound server the default output would hang Orca at its first utterance.
    with open(os.path.join(umgebung["HOME"], ".libao"), "w", encoding="utf-8") as f:
        f.write("default_driver=null\n")
    # Orca 43 refuses to start while any Orca of this user runs anywhere (pgrep -u UID -x orca
    # in /usr/bin/orca). Ours has a display, buses and home of its own and disturbs no other, so
    # its check is given a pgrep that finds none.
    werkzeuge = os.path.join(wurzel, "bin")
    os.makedirs(werkzeuge)
    with open(os.path.join(werkzeuge, "pgrep"), "w", encoding="utf-8") as f:
        f.write("#!/bin/sh\nexit 1\n")
    os.chmod(os.path.join(werkzeuge, "pgrep"), 0o755)
    umgebung["PATH"] = werkzeuge + os.pathsep + umgebung.get("PATH", "")
    return umgebung


class Orca:
    """Orca's debug file, read as it grows: what it has spoken, in order."""

    def __init__(self, datei):
        self.datei = datei
        self.gelesen = 0
        self.rest = ""
        self.zeilen = []  # every line of the file so far
        self.gesagt = []  # every utterance so far
        self.zeile_von = []  # for each utterance, the index of its last line in `zeilen`
        self.offen = None  # an utterance whose closing quote is still to come

    def lies(self):
        try:
            with open(self.datei, encoding="utf-8", errors="replace") as f:
                f.seek(self.gelesen)
                neu = f.read()
                self.gelesen = f.tell()
        except FileNotFoundError:
            return
        teile = (self.rest + neu).split("\n")
        self.rest = teile.pop()
        for zeile in teile:
            self.zeilen.append(zeile)
            # An utterance that ends with a line break (a line of a text) goes on in the next
            # lines of the file, up to its closing quote.
            if self.offen is not None:
                self.offen += " " + zeile.strip()
            elif "SPEECH OUTPUT: '" in zeile:
                self.offen = zeile
            if self.offen is not None:
                treffer = AUSGABE.search(self.offen)
                if treffer:
                    self.gesagt.append(treffer.group(1).strip())
                    self.zeile_von.append(len(self.zeilen) - 1)
                    self.offen = None

    def warte_auf_zeile(self, muster, frist=FRIST):
        ende = time.monotonic() + frist
        ab = 0
        while time.monotonic() < ende:
            self.lies()
            for zeile in self.zeilen[ab:]:
                if muster in zeile:
                    return True
            ab = len(self.zeilen)
            time.sleep(0.05)
        return False

    def zeile_mit(self, muster, ab):
        """The index of the first line from `ab` on that holds `muster`, or None."""
        return next((k for k in range(ab, len(self.zeilen)) if muster in self.zeilen[k]), None)

    def antwort(self, ab_zeile, bedingung, frist=FRIST):
        """Orca's answer to the first key it takes after line `ab_zeile`: the first utterance
        since its handling of the key began that meets `bedingung`, returned once that handling
        has ended; None after `frist`. Speech that an earlier key still brings, such as the
        word flat review says as it starts, is logged before that handling and is not taken
        for the answer; and what the key itself says is all logged before the next key goes."""
        ende = time.monotonic() + frist
        beginn = schluss = satz = None
        while time.monotonic() < ende:
            self.lies()
            if beginn is None:
                beginn = self.zeile_mit(TASTE_GENOMMEN, ab_zeile)
            if beginn is not None and schluss is None:
                schluss = self.zeile_mit(TASTE_FERTIG, beginn)
            if beginn is not None and satz is None:
                satz = next(
                    (
                        s
                        for s in self.gesagt[bisect.bisect_right(self.zeile_von, beginn) :]
                        if bedingung(s)
                    ),
                    None,
                )
            if satz is not None and schluss is not None:
                return satz
            time.sleep(0.05)
        return satz

    def warte(self, ab, bedingung, frist=FRIST):
        """The first utterance since index `ab` that meets `bedingung`, or None after `frist`."""
        ende = time.monotonic() + frist
        while time.monotonic() < ende:
            self.lies()
            for satz in self.gesagt[ab:]:
                if bedingung(satz):
                    return satz
            time.sleep(0.05)
        return None


def taste(*tasten, halten=False):
    """Presses the keys through XTest, without --clearmodifiers: that flag can itself add a
    button press. `halten` holds each key about 100 ms, as a hand does; xdotool's own hold is a
    few ms, short enough that Orca still works on the click when the key's release reaches it."""
    verzug = ["--delay", "200"] if halten else []
    subprocess.run(["xdotool", "key", *verzug, *tasten], check=True)


ZEIT = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - ")


def zeit_von(zeile):
    """Seconds of the day at which Orca wrote a debug line, or None."""
    treffer = ZEIT.match(zeile)
    if not treffer:
        return None
    return int(treffer.group(1)) * 3600 + int(treffer.group(2)) * 60 + float(treffer.group(3))


REGELN = [
    "Oktaquad funktioniert fast genauso wie das",
    "normale Minensuchspiel.",
    "Aber: Es gibt Felder, die 8 Nachbarfelder",
    "haben, und es gibt Felder, die nur 4",
    "anliegende Felder besitzen.",
    "Außerdem hat das gesamte Spielfeld keine",
    "Begrenzungen; die Felder oben sind mit den",
    "unteren verbunden, die Felder links mit den",
    "rechten. Durch Klicken auf die Pfeile kann",
    "man das Spielfeld scrollen.",
    "Feld aufdecken mit linker Maustaste,",
    "Feld als explosives Feld markieren mit",
    "rechter Maustaste.",
]


# The tests share one Orca and one running program and run in the order of their names.
class MitOrca(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ordner = tempfile.TemporaryDirectory()
        umgebung = richte_heim_ein(cls.ordner.name)
        datei = os.path.join(cls.ordner.name, "orca-debug.out")
        cls.prozesse = []
        cls.orca = Orca(datei)
        # What Orca prints goes to a file: a pipe nobody reads would stall it once full.
        ausgabe = os.path.join(cls.ordner.name, "orca-ausgabe.txt")
        with open(ausgabe, "wb") as f:
            orca = subprocess.Popen(
                ["orca", "--debug-file", datei],
                env=umgebung,
                stdin=subprocess.DEVNULL,
                stdout=f,
                stderr=subprocess.STDOUT,
            )
        cls.prozesse.append(orca)
        # Orca listens to the programs once its registry runs.
        ende = time.monotonic() + 60
        bereit = False
        while orca.poll() is None and time.monotonic() < ende and not bereit:
            bereit = cls.orca.warte_auf_zeile("Starting ATSPI registry", 0.2)
        if not bereit:
            if orca.poll() is None:
                orca.kill()
            orca.wait()
            with open(ausgabe, encoding="utf-8", errors="replace") as f:
                worte = " ".join(f.read().split())
            cls.tearDownClass()
            raise AssertionError(f"Orca did not start: {worte or 'no word from it'}")
        cls.ab_start = len(cls.orca.gesagt)
        spiel = dict(umgebung, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        # The program's messages, for what a screen reader's reading must not cause there.
        cls.meldungen = os.path.join(cls.ordner.name, "spiel.err")
        with open(cls.meldungen, "wb") as fehler:
            cls.spiel = subprocess.Popen(
                [PROGRAMM],
                env=spiel,
                stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=fehler,
            )
        cls.prozesse.append(cls.spiel)
        # Keys go to the program once it is up and Orca has told its focused cell; the first
        # test checks what was said.
        cls.orca.warte(cls.ab_start, lambda s: "Spalte 1, Zeile 1" in s, 60)

    @classmethod
    def tearDownClass(cls):
        # Only the processes this test started, by their handles, the program first.
        for prozess in reversed(cls.prozesse):
            if prozess.poll() is None:
                prozess.terminate()
                try:
                    prozess.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    prozess.kill()
                    prozess.wait()
        if os.environ.get("ORCA_MITSCHRIFT"):
            with open(os.environ["ORCA_MITSCHRIFT"], "w", encoding="utf-8") as f:
                f.write("\n".join(cls.orca.gesagt) + "\n")
            with open(os.environ["ORCA_MITSCHRIFT"] + ".debug", "w", encoding="utf-8") as f:
                f.write("\n".join(cls.orca.zeilen) + "\n")
            if os.path.exists(getattr(cls, "meldungen", "")):
                shutil.copyfile(cls.meldungen, os.environ["ORCA_MITSCHRIFT"] + ".spiel")
        cls.ordner.cleanup()

    def sage(self, *tasten, bedingung, frist=FRIST):
        """Presses the keys and returns what Orca then says that meets `bedingung`."""
        self.orca.lies()
        ab, ab_zeile = len(self.orca.gesagt), len(self.orca.zeilen)
        taste(*tasten)
        satz = self.orca.antwort(ab_zeile, bedingung, frist)
        self.assertIsNotNone(
            satz, f"after {tasten} Orca said only {self.orca.gesagt[ab:]!r}"
        )
        return satz

    def neue_flachansicht(self):
        """Flat review built anew: it is a picture taken when it starts, and a move that
        leaves the focus where it was does not renew it."""
        if "Leaving" in self.sage("KP_Subtract", bedingung=lambda s: "flat review" in s.lower()):
            self.sage("KP_Subtract", bedingung=lambda s: "flat review" in s.lower())

    def zur_brettzeile(self):
        """Flat review from the top down to the board's first row; returns its words."""
        self.neue_flachansicht()
        self.sage("Insert+KP_Home", bedingung=lambda s: True)
        for _ in range(8):
            zeile = self.sage("KP_Page_Up", bedingung=lambda s: True)
            woerter = zeile.split()
            if woerter and all(ZELLWORT.match(w) for w in woerter):
                return woerter
        self.fail("flat review found no row of the board")

    def klicke(self, taste_name, bedingung):
        """Clicks the reviewed item with Orca's plain click key as a program sends it, released
        within a few ms, no routing first: Orca must click once. Where its debug file shows it
        clicked again because the X server had not yet moved the pointer (a race between the
        registry and Orca, outside the program), the program must still act once."""
        self.orca.lies()
        ab, ab_zeile = len(self.orca.gesagt), len(self.orca.zeilen)
        satz = self.sage(taste_name, bedingung=bedingung)
        self.orca.lies()
        zeilen = self.orca.zeilen[ab_zeile:]
        klicks = sum(1 for z in zeilen if KLICK.search(z))
        if klicks > 1 and any("Pointer didn't move" in z for z in zeilen):
            print(f"Orca clicked {klicks} times for {taste_name}: the race", file=sys.stderr)
            zweite = self.orca.warte(
                self.orca.gesagt.index(satz, ab) + 1, lambda s: s.startswith("notification"), 2
            )
            self.assertIsNone(zweite, f"the program acted twice on {taste_name}")
        else:
            self.assertEqual(klicks, 1, f"Orca clicked {klicks} times for {taste_name}")
        return satz

    def test_1_start_sagt_fenster_und_rolle(self):
        ab = self.ab_start
        self.assertIsNotNone(self.orca.warte(ab, lambda s: s.startswith("Oktaquad frame")))
        # Then the focused cell, the top-left one, with the board round it.
        self.assertIsNotNone(self.orca.warte(ab, lambda s: s == "verdeckt."))

    def test_2_flachansicht_liest_eine_zeile_wort_fuer_wort(self):
        woerter = self.zur_brettzeile()
        self.assertEqual(woerter, ["verdeckt"] * 10)
        # One step to the next word is one cell.
        self.sage("KP_Begin", bedingung=lambda s: s == "verdeckt")
        self.sage("KP_Right", bedingung=lambda s: s == "verdeckt")

    def test_3_flagge_mit_rechtsklick_wird_gesagt(self):
        self.zur_brettzeile()
        self.sage("KP_Right", bedingung=lambda s: s == "verdeckt")
        # The flag's result tells the mines left, as the status strip shows them.
        self.klicke("KP_Multiply", lambda s: s == "notification markiert, Minen: 9.")
        # Flat review taken anew starts at the cell Orca clicked, and reads the flag there.
        self.neue_flachansicht()
        self.sage("KP_Begin", bedingung=lambda s: s == "markiert")
        # And taken off again.
        self.klicke("KP_Multiply", lambda s: s == "notification verdeckt, Minen: 10.")

    def test_4_aufdecken_mit_linksklick_wird_gesagt(self):
        self.zur_brettzeile()
        self.sage("KP_Right", bedingung=lambda s: s == "verdeckt")
        self.sage("KP_Right", bedingung=lambda s: s == "verdeckt")
        satz = self.klicke(
            "KP_Divide", lambda s: re.search(r"\b(leer|[1-8]|explodiert)\b", s) is not None
        )
        if "explodiert" in satz:
            self.sage("KP_Begin", bedingung=lambda s: True)
            self.assertIsNotNone(self.orca.warte(0, lambda s: "Verloren!" in s))


    def knopfzeile(self):
        """The status strip's line with the new game button, from a flat review taken anew."""
        self.neue_flachansicht()
        self.sage("Insert+KP_Home", bedingung=lambda s: s.startswith("Minen:"))
        return self.sage("KP_Page_Up", bedingung=lambda s: AUSGANG_ODER_KNOPF.match(s))

    def test_5_neues_spiel_mit_orcas_klicks(self):
        if not self.knopfzeile().startswith("[Neues Spiel]"):
            # The reveal before may have hit a mine: the first click only clears the outcome,
            # which Orca does not speak; flat review taken anew shows it.
            self.sage(
                "KP_Divide", bedingung=lambda s: "nächste Klick startet ein neues Spiel" in s
            )
            ende = time.monotonic() + FRIST
            while not self.knopfzeile().startswith("[Neues Spiel]"):
                self.assertLess(time.monotonic(), ende, "the outcome stays on the button")
        self.klicke("KP_Divide", lambda s: "radio button" in s)
        # Orca says "Neues Spiel dialog" as it opens unless it takes the activation for a side
        # effect of its own key, which depends on the order in which it gets the events; its
        # title command names the window in any case.
        self.sage("Insert+KP_Enter", bedingung=lambda s: s.startswith("Neues Spiel"))
        # The dialog ends with its buttons: to the last word, Abbrechen, and one back to OK.
        self.sage("Insert+KP_Page_Up", bedingung=lambda s: "Abbrechen" in s)
        self.sage("KP_Left", bedingung=lambda s: s == "OK")
        self.orca.lies()
        ab = len(self.orca.gesagt)
        # Routed like a cell: a repeated click would land on the new board once the dialog has
        # closed, and play the cell there.
        self.klicke("KP_Divide", lambda s: s.startswith("verdeckt"))
        # Back in the main window, which is named with the board round its focused cell, and
        # "where am I" and flat review read the new board.
        self.assertIsNotNone(self.orca.warte(ab, lambda s: s.startswith("Oktaquad")))
        self.assertIsNotNone(self.orca.warte(ab, lambda s: s == "Spielfeld."))
        self.sage("Insert+KP_Enter", bedingung=lambda s: s.startswith("Oktaquad"))
        self.sage("KP_Enter", bedingung=lambda s: s == "table cell.")
        # Flat review keeps its picture of a window until it is taken anew, as a player does.
        self.assertEqual(self.zur_brettzeile(), ["verdeckt"] * 10)

    def test_6_ganzes_spiel_mit_orcas_tasten(self):
        ende = re.compile(r"(Verloren|Gewonnen)!")
        for _ in range(4):
            # Flat review built anew, from the top, then word by word to every hidden cell.
            self.neue_flachansicht()
            self.sage("Insert+KP_Home", bedingung=lambda s: True)
            for _ in range(200):
                self.orca.lies()
                ab_zeile = len(self.orca.zeilen)
                taste("KP_Right")
                wort = self.orca.antwort(ab_zeile, lambda s: True)
                if wort is None:
                    break  # the last word: nothing more to read
                # A click that reached the game a second time played with the next key.
                self.assertFalse(
                    wort.startswith("notification"), f"a click acted again after it: {wort!r}"
                )
                if wort != "verdeckt":
                    continue
                self.orca.lies()
                vor = len(self.orca.gesagt)
                satz = self.klicke("KP_Divide", lambda s: s.startswith("notification"))
                # The result comes first, before the cell and the row Orca reads after a move
                # into another row.
                self.assertTrue(
                    self.orca.gesagt[vor].startswith("notification"),
                    f"before the result Orca said {self.orca.gesagt[vor:]!r}",
                )
                if ende.search(satz):
                    # A click on the finished board says how to go on, and changes nothing.
                    self.klicke("KP_Divide", lambda s: s.startswith("notification Spiel vorbei"))
                    return
        self.fail("the game did not end")

    def test_7_pfeil_rollt_einmal_und_sagt_es(self):
        self.knopfzeile()
        self.sage("KP_Page_Up", bedingung=lambda s: s == "Nach oben")
        # The board's top row before: row 1, unless an earlier test scrolled.
        zeilen = [1]
        for _ in range(3):
            satz = self.klicke("KP_Divide", lambda s: "gerollt" in s)
            zeilen.append(int(re.search(r"Zeile (\d+)", satz).group(1)))
        # One row per click, always the same way, the board's own row numbers going round.
        schritte = {(b - a) % 10 for a, b in zip(zeilen, zeilen[1:])}
        self.assertEqual(len(schritte), 1, zeilen)
        self.assertIn(schritte.pop(), (1, 9), zeilen)

    def neues_spiel(self, groesse=None):
        """A new game through the dialog, with Orca's plain clicks; `groesse` like "24 mal 24
        Felder" picks the size first."""
        if not self.knopfzeile().startswith("[Neues Spiel]"):
            # The first click clears the outcome, and says so.
            self.klicke("KP_Divide", lambda s: "nächste Klick startet ein neues Spiel" in s)
            ende = time.monotonic() + FRIST
            while not self.knopfzeile().startswith("[Neues Spiel]"):
                self.assertLess(time.monotonic(), ende, "the outcome stays on the button")
        self.klicke("KP_Divide", lambda s: "radio button" in s)
        if groesse:
            # Word by word from the top of the dialog: each choice is one item.
            self.neue_flachansicht()
            self.sage("Insert+KP_Home", bedingung=lambda s: True)
            for _ in range(16):
                if self.sage("KP_Right", bedingung=lambda s: True) == groesse:
                    break
            else:
                self.fail(f"no choice {groesse!r} in the dialog")
            taste("KP_Divide")
        self.neue_flachansicht()
        self.sage("Insert+KP_Page_Up", bedingung=lambda s: "Abbrechen" in s)
        self.sage("KP_Left", bedingung=lambda s: s == "OK")
        self.klicke("KP_Divide", lambda s: s == "Spielfeld.")

    def test_8_kaskade_auf_24_mal_24_kommt_schnell(self):
        self.neues_spiel("24 mal 24 Felder")
        # Cells round the board's middle, one per game, until one opens a large area.
        for versuch in range(12):
            self.neue_flachansicht()
            self.sage("Insert+KP_Home", bedingung=lambda s: True)
            for _ in range(2 + 12 + versuch % 5):  # the status strip, the arrow, then rows
                self.sage("KP_Page_Up", bedingung=lambda s: True)
            for _ in range(8 + 2 * versuch):
                self.sage("KP_Right", bedingung=lambda s: True)
            self.orca.lies()
            ab_zeile = len(self.orca.zeilen)
            # Released within a few ms, as a program sends it.
            satz = self.klicke("KP_Divide", lambda s: s.startswith("notification"))
            treffer = re.search(r"(\d+) Felder aufgedeckt", satz)
            if treffer and int(treffer.group(1)) >= 100:
                zeilen = self.orca.zeilen[ab_zeile:]
                # Orca's first line after the key's own record is its handling of the key.
                taste_ab = next(k for k, z in enumerate(zeilen) if "(KP_Divide)" in z)
                gedrueckt = next(
                    zeit_von(z) for z in zeilen[taste_ab:] if zeit_von(z) is not None
                )
                gesagt = next(
                    zeit_von(z) for z in zeilen if "SPEECH OUTPUT: 'notification" in z
                )
                self.assertLessEqual(gesagt - gedrueckt, 0.5, satz)
                # It names the board rows it opened.
                self.assertRegex(satz, r"Felder aufgedeckt, (Zeilen? \d+|alle Zeilen)")
                return
            self.neues_spiel()
        self.fail("no cell opened a large area")

    def test_9_regeln_zeile_fuer_zeile(self):
        wort = self.knopfzeile()
        for _ in range(8):
            if wort == "Info":
                break
            wort = self.sage("KP_Right", bedingung=lambda s: True)
        self.orca.lies()
        ab = len(self.orca.gesagt)
        self.klicke("KP_Divide", lambda s: s.startswith("Info"))
        # The text box takes the focus for a moment as the dialog opens; once Orca has said
        # so, flat review is not taken anew under the player's keys.
        self.orca.warte(ab, lambda s: s.startswith("Spielregeln"), 5)
        self.neue_flachansicht()
        self.orca.lies()
        ab = len(self.orca.gesagt)
        self.sage("Insert+KP_Home", bedingung=lambda s: True)
        for _ in range(20):
            satz = self.sage("KP_Page_Up", bedingung=lambda s: True)
            if "Webseite" in satz or "E-Mail" in satz:
                break
        # Review reads the whole text as one of its lines, each line of the rules once.
        self.orca.lies()
        gehoert = " ".join(self.orca.gesagt[ab:])
        for zeile in REGELN:
            self.assertEqual(gehoert.count(zeile), 1, f"{zeile!r} in {gehoert!r}")
        # Reading the text box asked it for no place beyond its text.
        with open(self.meldungen, encoding="utf-8", errors="replace") as f:
            self.assertNotIn("QTextCursor", f.read())


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: orca_test.py PROGRAM")
    PROGRAMM = sys.argv.pop(1)
    unittest.main()
