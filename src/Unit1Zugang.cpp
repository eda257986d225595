// The board for assistive technology: cells named in one word each, as the eye sees them, that
// play as the mouse does.
#include "Unit1Zugang.h"

#include "game/Raster.h"
#include "game/Spielfeld.h"
#include "game/Zug.h"
#include "platform/Accessibility.h"
#include "platform/AccessibleGrid.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <bitset>
#include <utility>

using namespace game;

namespace {

const QString Markieren = QStringLiteral("Markieren");

// The centre of table position (zeile, spalte), counted from 0, on the board surface: the
// screen grid starts at centre (22, 22).
QPoint mitte(int zeile, int spalte) {
    return {(spalte + 1) * Rasterweite, (zeile + 1) * Rasterweite};
}

// The board cell drawn at table position (zeile, spalte): the same rounding the pointer takes.
Treffer zelleAn(int zeile, int spalte) {
    const QPoint m = mitte(zeile, spalte);
    return zelleBei(m.x(), m.y());
}

// The board rows marked in `zeilen` (1 .. hoehe) as the shortest run round the torus that holds
// them all: rows 23, 24, 1 and 2 of 24 are "Zeilen 23 bis 2". Of two runs as short, the one
// that does not wrap reads better.
QString zeilenbereich(const std::bitset<MaxGroesse + 1>& zeilen, int hoehe) {
    int beste = 0;
    int anfang = 0;
    int ende = 0;
    for (int s = 1; s <= hoehe; ++s) {
        if (!zeilen[static_cast<std::size_t>(s)]) {
            continue;
        }
        // The run from s ends at the last marked row before s, round the torus.
        int e = s == 1 ? hoehe : s - 1;
        while (!zeilen[static_cast<std::size_t>(e)]) {
            e = e == 1 ? hoehe : e - 1;
        }
        const int laenge = (e - s + hoehe) % hoehe + 1;
        const bool besser =
            beste == 0 || laenge < beste || (laenge == beste && s <= e && anfang > ende);
        if (besser) {
            beste = laenge;
            anfang = s;
            ende = e;
        }
    }
    if (beste == hoehe) {
        return QStringLiteral("alle Zeilen");
    }
    if (anfang == ende) {
        return QStringLiteral("Zeile %1").arg(anfang);
    }
    return QStringLiteral("Zeilen %1 bis %2").arg(anfang).arg(ende);
}

QString ortAufDemBrett(const Treffer& z) {
    return QStringLiteral("auf dem Brett Spalte %1, Zeile %2").arg(z.spalte).arg(z.zeile);
}

// What a sighted player sees on the cell, in one word, so that a screen reader's review steps
// one cell per word; the mine pictures appear only once the game is over.
QString zellname(const TFeld& f) {
    if (f.Aufgedeckt) {
        if (f.Mine) {
            return QStringLiteral("explodiert");
        }
        return f.Minenzahl == 0 ? QStringLiteral("leer") : QString::number(f.Minenzahl);
    }
    if (SpielLaeuft) {
        return f.Markiert ? QStringLiteral("markiert") : QStringLiteral("verdeckt");
    }
    if (f.Markiert) {
        return f.Mine ? QStringLiteral("markiert") : QStringLiteral("Fehlmarkierung");
    }
    return f.Mine ? QStringLiteral("Mine") : QStringLiteral("verdeckt");
}

// The longer meaning of the name, where it has one.
QString bedeutung(const TFeld& f) {
    if (f.Aufgedeckt && f.Mine) {
        return QStringLiteral("explodierte Mine");
    }
    if (f.Aufgedeckt && f.Minenzahl == 1) {
        return QStringLiteral("1 Mine in der Nähe");
    }
    if (f.Aufgedeckt && f.Minenzahl > 1) {
        return QStringLiteral("%1 Minen in der Nähe").arg(f.Minenzahl);
    }
    if (!SpielLaeuft && !f.Aufgedeckt && f.Markiert && !f.Mine) {
        return QStringLiteral("falsch markiert");
    }
    return {};
}

// The table positions are the screen's: the board reads as the player sees it after scrolling.
class Brettzellen : public ui::GridCells {
  public:
    explicit Brettzellen(Brettzugang::Klick klick) : klick_(std::move(klick)) {}

    int rowCount() const override { return Hoehe; }
    int columnCount() const override { return Breite; }
    QString name(int zeile, int spalte) const override {
        const Treffer z = zelleAn(zeile, spalte);
        return zellname(Spielfeld(z.spalte, z.zeile));
    }
    QString description(int zeile, int spalte) const override {
        const Treffer z = zelleAn(zeile, spalte);
        const TFeld& f = Spielfeld(z.spalte, z.zeile);
        // The shape tells how many neighbours count; the place is the cell's own on the board,
        // which scrolling does not change, and says so: the table's row and column, which a
        // screen reader tells beside it, are the place on the screen.
        QString s =
            QStringLiteral("%1, %2")
                .arg(f.Nachbarn == 8 ? QStringLiteral("Achteck") : QStringLiteral("Quadrat"))
                .arg(ortAufDemBrett(z));
        const QString b = bedeutung(f);
        return b.isEmpty() ? s : b + QStringLiteral(", ") + s;
    }
    QRect area(int zeile, int spalte) const override {
        // The cell's square of the screen grid, 22 pixels round its centre.
        return {mitte(zeile, spalte) - QPoint(Rasterweite / 2, Rasterweite / 2),
                QSize(Rasterweite, Rasterweite)};
    }
    QStringList actions() const override {
        return {QAccessibleActionInterface::pressAction(), Markieren};
    }
    QString actionName(const QString& name) const override {
        return name == Markieren ? Markieren : QStringLiteral("Aufdecken");
    }
    QString actionDescription(const QString& name) const override {
        return name == Markieren ? QStringLiteral("Flagge setzen oder entfernen")
                                 : QStringLiteral("Feld aufdecken");
    }
    // A press and release at the centre, as the mouse gives them: a finished game ignores them.
    void doAction(int zeile, int spalte, const QString& name) override {
        klick_(name == Markieren ? ui::MouseButton::Right : ui::MouseButton::Left,
               mitte(zeile, spalte));
    }

  private:
    Brettzugang::Klick klick_;
};

} // namespace

Brettzugang::Brettzugang(QWidget* brett, Klick klick)
    : gitter_(new ui::AccessibleGrid(brett, std::make_unique<Brettzellen>(std::move(klick)))) {}

void Brettzugang::meldeZug(int spalte, int zeile, Aktion aktion, const Zugergebnis& z,
                           const QString& minen) {
    if (gitter_ == nullptr) {
        return;
    }
    const int tabellenzeile = bildschirmZeile(zeile) - 1;
    const int tabellenspalte = bildschirmSpalte(spalte) - 1;
    // The cells first: a screen reader that reads the focused cell reads it new.
    gitter_->cellsChanged();
    if (!QAccessible::isActive()) {
        gitter_->setCurrentCell(tabellenzeile, tabellenspalte);
        return;
    }
    // The result is told as a message of its own, before the focus moves: Orca 43 speaks in the
    // order it is told, and for a cell in another row the whole row and the description, many
    // seconds, would come first. A screen reader that already follows the cell (it moved there
    // with the pointer itself) says nothing about a focus that stays.
    QString meldung = gitter_->cells().name(tabellenzeile, tabellenspalte);
    if (z.ergebnis == Ergebnis::Verloren) {
        meldung += QStringLiteral(", Verloren!");
    } else {
        // A reveal that opened more than the played cell says how many opened and in which
        // board rows, so that the player re-reads those rows and no others. Columns would
        // lengthen every such message and save no key: review reads a whole row with one.
        if (z.geoeffnet.anzahl > 1) {
            meldung += QStringLiteral(", %1 Felder aufgedeckt, %2")
                           .arg(z.geoeffnet.anzahl)
                           .arg(zeilenbereich(z.geoeffnet.zeilen, Hoehe));
        }
        // A right click on a hidden cell tells the mines left as the strip shows them, also
        // when no flag was left to set.
        if (aktion == Aktion::MarkierungWechseln && !Spielfeld(spalte, zeile).Aufgedeckt) {
            meldung += QStringLiteral(", ") + minen;
        }
        if (z.ergebnis == Ergebnis::Gewonnen) {
            meldung += QStringLiteral(", Gewonnen!");
        }
    }
    ui::announce(gitter_->control(), meldung);
    gitter_->setCurrentCell(tabellenzeile, tabellenspalte);
}

void Brettzugang::meldeSpielVorbei(const QString& knopf) {
    if (gitter_ == nullptr || !QAccessible::isActive()) {
        return;
    }
    // Only the new game button starts a game; a shown outcome on it is cleared by a first click.
    const QString neu = QStringLiteral("[Neues Spiel]");
    ui::announce(gitter_->control(),
                 knopf == neu
                     ? QStringLiteral("Spiel vorbei: %1 klicken").arg(neu)
                     : QStringLiteral("Spiel vorbei: erst %1, dann %2 klicken").arg(knopf, neu));
}

void Brettzugang::meldeNeuesBrett() {
    if (gitter_ != nullptr) {
        gitter_->cellsChanged();
    }
}

void Brettzugang::meldeRollen(const QString& pfeil) {
    if (gitter_ == nullptr || !QAccessible::isActive()) {
        return;
    }
    gitter_->cellsChanged();
    ui::announce(
        gitter_->control(),
        QStringLiteral("%1 gerollt, oben links %2").arg(pfeil, ortAufDemBrett(zelleAn(0, 0))));
}

void meldeAusgangGeloescht(QWidget* knopf) {
    ui::announce(knopf, QStringLiteral("Der nächste Klick startet ein neues Spiel"));
}
