// Pointer input on the board, the arrow buttons and the info button.
#include "Unit1.h"

#include "Unit3.h"
#include "game/Raster.h"
#include "game/Spielfeld.h"
#include "game/Zug.h"

using namespace game;

namespace {

// One step of a scroll offset, wrapped back into 0 .. groesse - 1.
void rolle(std::int32_t& versatz, int schritt, int groesse) {
    versatz += schritt;
    if (versatz >= groesse) {
        versatz -= groesse;
    } else if (versatz < 0) {
        versatz += groesse;
    }
}

} // namespace

void TForm1::imFeldMouseDown(QObject*, ui::MouseButton, Qt::KeyboardModifiers, int, int) {
    MausGedrueckt = true;
}

void TForm1::imFeldMouseUp(QObject*, ui::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
    // A release counts only after a press on the board, and only while a game is in play; on a
    // finished board it plays nothing and changes nothing, but a screen reader hears how to go on.
    if (!MausGedrueckt) {
        return;
    }
    if (!SpielLaeuft) {
        zugang_->meldeSpielVorbei(sbNeuesSpiel->caption());
        return;
    }
    MausGedrueckt = false;

    const Treffer t = zelleBei(X, Y);
    Aktion aktion = Aktion::Keine;
    if (t.getroffen && Button == ui::MouseButton::Left) {
        aktion = Aktion::Aufdecken;
    } else if (t.getroffen && Button == ui::MouseButton::Right) {
        aktion = Aktion::MarkierungWechseln;
    }

    const Zugergebnis z = ziehe(t.spalte, t.zeile, aktion);
    if (z.ergebnis == Ergebnis::Verloren) {
        sbNeuesSpiel->setCaption(QStringLiteral("Verloren!"));
        zeichneFeld();
        zugang_->meldeZug(t.spalte, t.zeile, aktion, z, laBomben->caption());
        return;
    }
    zeigeZaehler(z.prozent);
    if (z.ergebnis == Ergebnis::Gewonnen) {
        sbNeuesSpiel->setCaption(QStringLiteral("Gewonnen!"));
    }
    zeichneFeld();
    if (aktion != Aktion::Keine) {
        zugang_->meldeZug(t.spalte, t.zeile, aktion, z, laBomben->caption());
    }
}

void TForm1::zeigeZaehler(int prozent) {
    laBomben->setCaption(QStringLiteral("Minen: %1").arg(RestMinen));
    PBar1->setPosition(RestMinen);
    PBar2->setPosition(prozent);
    // The shown figure is what the bar holds.
    laGebiet->setCaption(QStringLiteral("Gesäubert: %1%").arg(PBar2->position()));
}

void TForm1::sb1Click(QObject*) {
    rolle(VersatzY, 1, Hoehe);
    zeichneFeld();
    zugang_->meldeRollen(sb1->accessibleName());
}

void TForm1::sb4Click(QObject*) {
    rolle(VersatzY, -1, Hoehe);
    zeichneFeld();
    zugang_->meldeRollen(sb4->accessibleName());
}

void TForm1::sb2Click(QObject*) {
    rolle(VersatzX, 1, Breite);
    zeichneFeld();
    zugang_->meldeRollen(sb2->accessibleName());
}

void TForm1::sb3Click(QObject*) {
    rolle(VersatzX, -1, Breite);
    zeichneFeld();
    zugang_->meldeRollen(sb3->accessibleName());
}

void TForm1::sbInfoClick(QObject*) {
    Form3->exec();
}
