# A blind player's benchmark: whole games played with Orca's keys and speech alone.
"""Run as: dbus-run-session -- /usr/bin/python3 blinder_spieler.py PROGRAM [KLICKS] [SAAT]
[halten] [vertrauen] [24], in an X server with openbox (see tests/e2e/mit-xvfb.sh --openbox).
The games are 10 x 10, or 24 x 24 with `24` (picked in the new game dialog). With
`halten` the click keys are held about 100 ms, as a hand holds them; else xdotool releases them
after a few ms, as a program sends them. With `vertrauen` the player trusts the notifications: it
keeps the board in mind, takes each move's result from its notification, reads again only the
rows a cascade names, and walks flat review from where it is to the nearest hidden cell; else it
reads the whole board after every move and walks from the top.

The player reads the board only from what Orca speaks (its debug file) and acts only with Orca's
keys, the click keys plain (no routing). It knows the rules, not the board: it reveals hidden
cells in an order drawn from SAAT and sets and takes off a flag now and then, until about KLICKS
click keys were pressed in whole games. Per game it prints won/lost, moves, keys, keys per move,
the median and p90 time from a click key to the spoken result, doubled clicks (a click key
answered by two results), Orca's own repeats (its debug file's "Pointer didn't move"), stale
reads (flat review reading the played cell's old word after the result was spoken; how many of
them on the cell played just before, where the focus stays) and the speech
before the result (what Orca said between the click key and the result, rendered by espeak-ng as
Orca's default voice speaks it).
"""

import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import orca_test  # noqa: E402  (the Orca set-up and the reading of its debug file)

ERGEBNIS = re.compile(r"^notification (\S+?)[,.]")
ZEILEN = re.compile(r"(alle Zeilen|Zeilen? (\d+)(?: bis (\d+))?)")
HALTEN = False  # whether click keys are held as a hand holds them
VERTRAUEN = False  # whether the player trusts the notifications
HOEHE = 10  # the board's rows and columns
GROESSE = re.compile(r"\d+ mal \d+ Felder")  # a size in the new game dialog
PFEIL = {"Nach", "links", "rechts"}  # the side arrows share a line with the board's middle row


def brettzeile(zeile):
    """The cells of a flat review line that is a board row, and how many words come before the
    first cell; None for any other line."""
    woerter = zeile.split()
    zellen = [w for w in woerter if orca_test.ZELLWORT.match(w)]
    if not zellen or any(not orca_test.ZELLWORT.match(w) and w not in PFEIL for w in woerter):
        return None
    return zellen, woerter.index(zellen[0])


class Spieler(orca_test.MitOrca):
    """The test's Orca set-up, used by a player instead of test cases."""

    def runTest(self):
        pass

    def __init__(self):
        super().__init__()
        self.tasten = 0

    def druecke(self, *tasten, bedingung=lambda s: True):
        self.tasten += len(tasten)
        return self.sage(*tasten, bedingung=bedingung)

    def oberste_zeile(self):
        """The top line of a flat review taken anew: the main window's starts with the mine
        counter, the new game dialog's holds its sizes. Orca does not always name a window that
        its own key opened."""
        self.tasten += 2
        self.neue_flachansicht()
        return self.druecke(
            "Insert+KP_Home", bedingung=lambda s: s.startswith("Minen:") or GROESSE.search(s)
        )

    def neues_spiel(self):
        """A new game of HOEHE x HOEHE through the dialog with plain clicks; returns the doubled
        clicks seen: a click that clears the outcome and opens the dialog too, or an OK that
        plays a cell."""
        doppelt = 0
        for _ in range(4):
            oben = self.oberste_zeile()
            if not oben.startswith("Minen:"):  # left open by a doubled click of a game before
                break
            zeile = self.knopfzeile()
            self.orca.lies()
            ab = len(self.orca.gesagt)
            self.tasten += 1
            orca_test.taste("KP_Divide")
            self.orca.warte(ab, lambda s: "radio button" in s or "notification" in s, 2)
            oben = self.oberste_zeile()
            if not oben.startswith("Minen:"):
                doppelt += 0 if zeile.startswith("[Neues Spiel]") else 1
                break
        else:
            raise AssertionError(f"no new game dialog; flat review's top line: {oben!r}")
        groesse = f"{HOEHE} mal {HOEHE} Felder"
        if f"selected {groesse}" not in oben.replace("not selected", ""):
            # Word by word from the top of the dialog: each size is one item.
            self.neue_flachansicht()
            self.druecke("Insert+KP_Home")
            for _ in range(16):
                if self.druecke("KP_Right") == groesse:
                    break
            else:
                raise AssertionError(f"no choice {groesse!r} in the dialog: {oben!r}")
            self.tasten += 1
            orca_test.taste("KP_Divide")
        self.neue_flachansicht()
        self.druecke("Insert+KP_Page_Up", bedingung=lambda s: "Abbrechen" in s)
        self.druecke("KP_Left", bedingung=lambda s: s == "OK")
        self.orca.lies()
        ab = len(self.orca.gesagt)
        # Back on the board; a doubled click on OK plays a cell of the new board at once.
        self.druecke(
            "KP_Divide", bedingung=lambda s: s == "Spielfeld." or s.startswith("notification")
        )
        if self.orca.warte(ab, lambda s: s.startswith("notification"), 1.5):
            doppelt += 1
        return doppelt

    def lies_brett(self):
        """The board as flat review reads it now, from the top: rows of words."""
        self.druecke("Insert+KP_Home")
        reihen = []
        for _ in range(HOEHE + 4):
            zeile = self.druecke("KP_Page_Up")
            reihe = brettzeile(zeile)
            if reihe:
                reihen.append(reihe[0])
                if len(reihen) == HOEHE:
                    break
            elif reihen and not set(zeile.split()) <= PFEIL:
                break
        return reihen

    def gehe_zu(self, zeile, spalte):
        """Flat review to cell (zeile, spalte): down to its row, then along it."""
        self.druecke("Insert+KP_Home")
        gefunden = 0
        davor = 0
        for _ in range(HOEHE + 4):
            reihe = brettzeile(self.druecke("KP_Page_Up"))
            if reihe:
                if gefunden == zeile:
                    davor = reihe[1]
                    break
                gefunden += 1
        for _ in range(davor + spalte):
            self.druecke("KP_Right")

    def klicke_zelle(self, taste):
        """A plain click key; returns (result word, latency s, results spoken, Orca repeats,
        the result, the seconds of speech before it)."""
        self.orca.lies()
        ab, ab_zeile = len(self.orca.gesagt), len(self.orca.zeilen)
        self.tasten += 1
        orca_test.taste(taste, halten=HALTEN)
        satz = self.orca.warte(ab, lambda s: s.startswith("notification"))
        if satz is None:
            return None, None, 0, 0, "", 0.0
        davor = sum(sprechdauer(s) for s in self.orca.gesagt[ab : self.orca.gesagt.index(satz, ab)])
        # Wait a moment for a second result that a doubled click would bring.
        self.orca.warte(self.orca.gesagt.index(satz, ab) + 1, lambda s: s.startswith("notification"), 1.5)
        zeilen = self.orca.zeilen[ab_zeile:]
        k = next(i for i, z in enumerate(zeilen) if f"({taste})" in z)
        gedrueckt = next(orca_test.zeit_von(z) for z in zeilen[k:] if orca_test.zeit_von(z))
        gesagt = next(orca_test.zeit_von(z) for z in zeilen if "SPEECH OUTPUT: 'notification" in z)
        ergebnisse = sum(1 for s in self.orca.gesagt[ab:] if s.startswith("notification"))
        wiederholt = sum(1 for z in zeilen if "Pointer didn't move" in z)
        wort = ERGEBNIS.match(satz)
        return (
            (wort.group(1) if wort else satz),
            gesagt - gedrueckt,
            ergebnisse,
            wiederholt,
            satz,
            davor,
        )


def klicke_und_zaehle(spieler, taste, zahlen):
    """A click key on the reviewed cell, counted into `zahlen`: (word, result, game state)."""
    wort, zeit, ergebnisse, wiederholt, satz, davor = spieler.klicke_zelle(taste)
    zahlen["vorher"].append(davor)
    zahlen["klicks"] += 1
    zahlen["zuege"] += 1
    zahlen["orca"] += wiederholt
    zahlen["doppelt"] += ergebnisse > 1
    if zeit is not None:
        zahlen["zeiten"].append(zeit)
    if wort is None or "Verloren!" in satz or "Gewonnen!" in satz:
        return wort, satz, "gewonnen" if "Gewonnen!" in satz else "verloren"
    return wort, satz, "offen"


def spiele(spieler, zufall, klicks_frei, zahlen):
    """One whole game, its figures into `zahlen`."""
    zahlen["doppelt"] += spieler.neues_spiel()
    ergebnis = "offen"
    spieler.neue_flachansicht()
    brett = spieler.lies_brett()
    letzte = None  # the cell played last
    while klicks_frei - zahlen["klicks"] > 0:
        verdeckt = [(z, s) for z, r in enumerate(brett) for s, w in enumerate(r) if w == "verdeckt"]
        if not verdeckt:
            break
        zeile, spalte = zufall.choice(verdeckt)
        folge = ["KP_Multiply", "KP_Multiply", "KP_Divide"] if zufall.random() < 0.2 else ["KP_Divide"]
        for taste in folge:
            spieler.gehe_zu(zeile, spalte)
            wort, satz, ergebnis = klicke_und_zaehle(spieler, taste, zahlen)
            if ergebnis != "offen":
                break
            # Read the board again as it stands in flat review, taken anew only when it still
            # shows the played cell's old word.
            brett = spieler.lies_brett()
            if len(brett) == HOEHE and brett[zeile][spalte] != wort:
                zahlen["veraltet"] += 1
                # A second move on one cell leaves the focus where it was.
                zahlen["veraltet_gleich"] += (zeile, spalte) == letzte
                spieler.neue_flachansicht()
                spieler.tasten += 2
                brett = spieler.lies_brett()
            letzte = (zeile, spalte)
        if ergebnis != "offen" or len(brett) != HOEHE:
            if os.environ.get("BLIND_DEBUG"):
                print("END", ergebnis, len(brett), spieler.orca.gesagt[-20:], file=sys.stderr)
            break
    zahlen["ergebnis"] = ergebnis


def genannte_zeilen(satz, hoehe):
    """The board rows (from 0) a cascade's notification names, in order round the seam."""
    treffer = ZEILEN.search(satz)
    if not treffer:
        return []
    if treffer.group(1) == "alle Zeilen":
        return list(range(hoehe))
    von = int(treffer.group(2)) - 1
    bis = int(treffer.group(3) or treffer.group(2)) - 1
    return [(von + k) % hoehe for k in range((bis - von) % hoehe + 1)]


class Gedaechtnis:
    """What a player who trusts the notifications keeps in mind: the board as last heard, and
    where flat review stands (row, word of the line), both learnt from what Orca says."""

    def __init__(self, spieler, hoehe=10):
        self.spieler = spieler
        self.brett = [["verdeckt"] * hoehe for _ in range(hoehe)]  # a new board is all hidden
        self.davor = [0] * hoehe  # words before a row's first cell (the side arrow)
        self.ort = None  # unknown until review is on the board

    def hoere_zeile(self, zeile, satz):
        reihe = brettzeile(satz)
        if reihe:
            self.brett[zeile] = reihe[0]
            self.davor[zeile] = reihe[1]

    def zur_zeile(self, ziel):
        """Line by line to board row `ziel`, hearing each row passed; review stands at its
        first word."""
        if self.ort is None:
            self.spieler.druecke("Insert+KP_Home")
            for _ in range(6):
                satz = self.spieler.druecke("KP_Page_Up")
                if brettzeile(satz):
                    self.ort = (0, 0)
                    self.hoere_zeile(0, satz)
                    break
        zeile = self.ort[0]
        while zeile != ziel:
            zeile += 1 if ziel > zeile else -1
            self.hoere_zeile(zeile, self.spieler.druecke("KP_Page_Up" if ziel > self.ort[0] else "KP_Home"))
        self.ort = (zeile, 0 if zeile != self.ort[0] else self.ort[1])

    def kosten(self, zeile, spalte):
        if self.ort is None:
            return 20 + zeile + spalte
        wort = self.davor[zeile] + spalte
        if zeile == self.ort[0]:
            return abs(wort - self.ort[1])
        return abs(zeile - self.ort[0]) + wort

    def gehe_zu(self, zeile, spalte):
        if self.ort is None or self.ort[0] != zeile:
            self.zur_zeile(zeile)
        wort = self.davor[zeile] + spalte
        while self.ort[1] != wort:
            schritt = 1 if wort > self.ort[1] else -1
            self.spieler.druecke("KP_Right" if schritt > 0 else "KP_Left")
            self.ort = (zeile, self.ort[1] + schritt)


def spiele_vertrauend(spieler, zufall, klicks_frei, zahlen):
    """One whole game as a player who trusts the notifications, its figures into `zahlen`."""
    zahlen["doppelt"] += spieler.neues_spiel()
    kopf = Gedaechtnis(spieler, HOEHE)
    ergebnis = "offen"
    letzte = None  # the cell played last, which keeps the focus
    while klicks_frei - zahlen["klicks"] > 0:
        verdeckt = [(z, s) for z, r in enumerate(kopf.brett) for s, w in enumerate(r) if w == "verdeckt"]
        if not verdeckt:
            break
        zufall.shuffle(verdeckt)
        zeile, spalte = min(verdeckt, key=lambda zs: kopf.kosten(*zs))
        folge = ["KP_Multiply", "KP_Multiply", "KP_Divide"] if zufall.random() < 0.2 else ["KP_Divide"]
        for taste in folge:
            kopf.gehe_zu(zeile, spalte)
            wort, satz, ergebnis = klicke_und_zaehle(spieler, taste, zahlen)
            if ergebnis != "offen":
                break
            kopf.brett[zeile][spalte] = wort
            zeilen = genannte_zeilen(satz, len(kopf.brett))
            if zeilen:
                if (zeile, spalte) == letzte:
                    # The focus stayed: review still shows its old picture, and starts anew at
                    # the focused cell once it is left and entered again.
                    spieler.tasten += 2
                    spieler.neue_flachansicht()
                # The named rows, from the nearer end of the run.
                if abs(zeilen[-1] - zeile) < abs(zeilen[0] - zeile):
                    zeilen.reverse()
                kopf.ort = (zeile, kopf.ort[1])
                for z in zeilen:
                    kopf.zur_zeile(z)
                    if z == zeile:
                        kopf.hoere_zeile(z, spieler.druecke("KP_Up"))
            letzte = (zeile, spalte)
        if ergebnis != "offen":
            break
    zahlen["ergebnis"] = ergebnis


DAUERN = {}


def sprechdauer(text):
    """Seconds espeak-ng takes to say `text` in German at 175 words a minute, as Orca's default
    voice speaks; rendered once per text."""
    if text not in DAUERN:
        with tempfile.NamedTemporaryFile(suffix=".wav") as f:
            subprocess.run(
                ["espeak-ng", "-v", "de", "-s", "175", "-w", f.name, text],
                check=True,
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
            )
            with wave.open(f.name) as w:
                DAUERN[text] = w.getnframes() / w.getframerate()
    return DAUERN[text]


def p90(werte):
    return sorted(werte)[max(0, int(round(0.9 * len(werte))) - 1)] if werte else float("nan")


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: blinder_spieler.py PROGRAM [KLICKS] [SAAT] [halten] [vertrauen] [24]")
    orca_test.PROGRAMM = sys.argv[1]
    klicks = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    zufall = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    global HALTEN
    global VERTRAUEN
    global HOEHE
    HALTEN = "halten" in sys.argv[4:]
    VERTRAUEN = "vertrauen" in sys.argv[4:]
    HOEHE = 24 if "24" in sys.argv[4:] else 10
    Spieler.setUpClass()
    try:
        spieler = Spieler()
        alle = []
        print(
            "game result   moves keys keys/move median_s p90_s doubled orca_repeats stale "
            "stale_same_cell before_result_median_s"
        )
        while sum(z["klicks"] for z in alle) < klicks:
            z = {
                "zuege": 0,
                "zeiten": [],
                "vorher": [],
                "doppelt": 0,
                "orca": 0,
                "veraltet": 0,
                "veraltet_gleich": 0,
                "klicks": 0,
            }
            spieler.tasten = 0
            try:
                (spiele_vertrauend if VERTRAUEN else spiele)(
                    spieler, zufall, klicks - sum(x["klicks"] for x in alle), z
                )
            except AssertionError as fehler:
                # Lost its way (a doubled click changed more than it knows): the game ends.
                print("lost its way:", str(fehler)[:600], file=sys.stderr, flush=True)
                z["ergebnis"] = "verirrt"
                z["klicks"] = max(1, z["klicks"])
            z["tasten"] = spieler.tasten
            alle.append(z)
            print(
                f"{len(alle):4} {z['ergebnis']:9} {z['zuege']:5} {z['tasten']:4} "
                f"{z['tasten'] / max(1, z['zuege']):9.1f} "
                f"{statistics.median(z['zeiten']) if z['zeiten'] else float('nan'):8.2f} "
                f"{p90(z['zeiten']):5.2f} {z['doppelt']:7} {z['orca']:12} {z['veraltet']:5} {z['veraltet_gleich']:15} "
                f"{statistics.median(z['vorher']) if z['vorher'] else float('nan'):6.2f}",
                flush=True,
            )
        zeiten = [t for z in alle for t in z["zeiten"]]
        if not zeiten:
            sys.exit("no click key had a spoken result: the player lost its way in every game")
        zuege = sum(z["zuege"] for z in alle)
        print(
            f"all  {sum(z['ergebnis'] == 'gewonnen' for z in alle)} won of {len(alle)}, "
            f"{zuege} click keys, {sum(z['tasten'] for z in alle) / max(1, zuege):.1f} keys per "
            f"move, latency median {statistics.median(zeiten):.2f} s p90 {p90(zeiten):.2f} s, "
            f"doubled {sum(z['doppelt'] for z in alle)}, Orca's repeats "
            f"{sum(z['orca'] for z in alle)}, stale reads {sum(z['veraltet'] for z in alle)} "
            f"({sum(z['veraltet_gleich'] for z in alle)} on the cell played just before), "
            f"speech before the result median "
            f"{statistics.median([v for z in alle for v in z['vorher']] or [float('nan')]):.2f} s "
            f"max {max([v for z in alle for v in z['vorher']] or [float('nan')]):.2f} s",
            flush=True,
        )
    finally:
        Spieler.tearDownClass()


if __name__ == "__main__":
    main()
