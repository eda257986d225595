// The board for assistive technology: a table of cells that read and play as the mouse does.
#include "Unit1Zugang.h"

#include "Unit1.h"
#include "game/Raster.h"
#include "game/Spielfeld.h"

#include <QAccessibleWidget>
#include <QApplication>

#include <vector>

using namespace game;

namespace {

TForm1* brettFenster = nullptr;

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

// What a sighted player sees on the cell, in words; the mine pictures appear only once the
// game is over.
QString zellname(const TFeld& f) {
    if (f.Aufgedeckt) {
        if (f.Mine) {
            return QStringLiteral("explodierte Mine");
        }
        if (f.Minenzahl == 0) {
            return QStringLiteral("leer");
        }
        // Spoken as a sentence, so one mine takes the singular.
        if (f.Minenzahl == 1) {
            return QStringLiteral("1 Mine in der Nähe");
        }
        return QStringLiteral("%1 Minen in der Nähe").arg(f.Minenzahl);
    }
    if (SpielLaeuft) {
        return f.Markiert ? QStringLiteral("markiert") : QStringLiteral("verdeckt");
    }
    if (f.Markiert) {
        return f.Mine ? QStringLiteral("markiert") : QStringLiteral("falsch markiert");
    }
    return f.Mine ? QStringLiteral("Mine") : QStringLiteral("verdeckt");
}

class Brett;

// One position of the table. It stays at its place when the board scrolls and then describes
// whichever cell is drawn there, as the eye would see it.
class Zelle : public QAccessibleInterface,
              public QAccessibleActionInterface,
              public QAccessibleTableCellInterface {
  public:
    Zelle(Brett* brett, int zeile, int spalte) : brett_(brett), zeile_(zeile), spalte_(spalte) {}

    bool isValid() const override { return zeile_ < Hoehe && spalte_ < Breite; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    // Revealed cells stay enabled: a screen reader would call a disabled one unavailable.
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override {
        return {QAccessibleActionInterface::pressAction(), Markieren};
    }
    QString localizedActionName(const QString& name) const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return spalte_; }
    int rowIndex() const override { return zeile_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

    // The texts a screen reader was last told, to report only what changed.
    QString gemeldeterName;
    QString gemeldeteBeschreibung;

  private:
    Brett* brett_;
    int zeile_;
    int spalte_;
};

// The board surface: a table of the screen's rows and columns, so that it reads as the player
// sees it after scrolling. Cells are made on first use and released when the board goes or
// changes its size.
class Brett : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit Brett(TForm1* form)
        : QAccessibleWidget(form->imFeld, QAccessible::Table), form_(form) {}
    ~Brett() override { gibZellenFrei(); }

    TForm1* form() const { return form_; }
    QWidget* feld() const { return widget(); }

    int childCount() const override { return Breite * Hoehe; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* kind) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Breite; }
    int rowCount() const override { return Hoehe; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    void meldeAenderungen();

  private:
    void pruefeGroesse() const;
    void gibZellenFrei() const;

    TForm1* form_;
    // Registered cells by index (row * columns + column); 0 where none was asked for yet.
    mutable std::vector<QAccessible::Id> zellen_;
    mutable int breite_ = 0;
    mutable int hoehe_ = 0;
};

QWindow* Zelle::window() const {
    return brett_->window();
}

QAccessibleInterface* Zelle::parent() const {
    return brett_;
}

QAccessibleInterface* Zelle::table() const {
    return brett_;
}

QString Zelle::text(QAccessible::Text t) const {
    if (!isValid()) {
        return {};
    }
    const Treffer z = zelleAn(zeile_, spalte_);
    const TFeld& f = Spielfeld(z.spalte, z.zeile);
    switch (t) {
    case QAccessible::Name:
        return zellname(f);
    case QAccessible::Description:
        // The shape tells how many neighbours count; the place is the cell's own, which
        // scrolling does not change.
        return QStringLiteral("%1, Spalte %2, Zeile %3")
            .arg(f.Nachbarn == 8 ? QStringLiteral("Achteck") : QStringLiteral("Quadrat"))
            .arg(z.spalte)
            .arg(z.zeile);
    default:
        return {};
    }
}

QRect Zelle::rect() const {
    // The cell's square of the screen grid, 22 pixels round its centre.
    const QPoint ecke = mitte(zeile_, spalte_) - QPoint(Rasterweite / 2, Rasterweite / 2);
    return {brett_->feld()->mapToGlobal(ecke), QSize(Rasterweite, Rasterweite)};
}

QAccessible::State Zelle::state() const {
    QAccessible::State s;
    s.invisible = !brett_->feld()->isVisible();
    return s;
}

void* Zelle::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ActionInterface) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    if (t == QAccessible::TableCellInterface) {
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
}

QString Zelle::localizedActionName(const QString& name) const {
    if (name == QAccessibleActionInterface::pressAction()) {
        return QStringLiteral("Aufdecken");
    }
    if (name == Markieren) {
        return Markieren;
    }
    return {};
}

QString Zelle::localizedActionDescription(const QString& name) const {
    if (name == QAccessibleActionInterface::pressAction()) {
        return QStringLiteral("Feld aufdecken");
    }
    if (name == Markieren) {
        return QStringLiteral("Flagge setzen oder entfernen");
    }
    return {};
}

void Zelle::doAction(const QString& name) {
    ui::MouseButton knopf = ui::MouseButton::Left;
    if (name == Markieren) {
        knopf = ui::MouseButton::Right;
    } else if (name != QAccessibleActionInterface::pressAction()) {
        return;
    }
    TForm1* form = brett_->form();
    // While a dialog is shown modally the main window takes no input, from the mouse or here.
    const QWidget* modal = QApplication::activeModalWidget();
    if (!isValid() || (modal != nullptr && modal != form)) {
        return;
    }
    // A press and release at the centre, as the mouse gives them: a finished game ignores them.
    const QPoint m = mitte(zeile_, spalte_);
    form->imFeldMouseDown(form->imFeld, knopf, Qt::NoModifier, m.x(), m.y());
    form->imFeldMouseUp(form->imFeld, knopf, Qt::NoModifier, m.x(), m.y());
}

void Brett::pruefeGroesse() const {
    if (breite_ == Breite && hoehe_ == Hoehe) {
        return;
    }
    gibZellenFrei();
    breite_ = Breite;
    hoehe_ = Hoehe;
    zellen_.assign(static_cast<std::size_t>(Breite * Hoehe), 0);
}

void Brett::gibZellenFrei() const {
    // A cell the cache has already let go of (at the end of the program) is skipped there.
    for (const QAccessible::Id id : zellen_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    zellen_.clear();
}

QAccessibleInterface* Brett::child(int index) const {
    pruefeGroesse();
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    QAccessible::Id& id = zellen_[static_cast<std::size_t>(index)];
    if (id == 0) {
        auto* zelle = new Zelle(const_cast<Brett*>(this), index / Breite, index % Breite);
        zelle->gemeldeterName = zelle->text(QAccessible::Name);
        zelle->gemeldeteBeschreibung = zelle->text(QAccessible::Description);
        id = QAccessible::registerAccessibleInterface(zelle);
    }
    return QAccessible::accessibleInterface(id);
}

int Brett::indexOfChild(const QAccessibleInterface* kind) const {
    const auto* zelle = dynamic_cast<const Zelle*>(kind);
    if (zelle == nullptr || zelle->table() != this || !zelle->isValid()) {
        return -1;
    }
    return zelle->rowIndex() * Breite + zelle->columnIndex();
}

QAccessibleInterface* Brett::cellAt(int row, int column) const {
    if (row < 0 || row >= Hoehe || column < 0 || column >= Breite) {
        return nullptr;
    }
    return child(row * Breite + column);
}

QAccessibleInterface* Brett::childAt(int x, int y) const {
    // The cells' squares tile the surface from pixel 11 on, one every 22 pixels.
    const QPoint p = feld()->mapFromGlobal(QPoint(x, y)) - QPoint(Rasterweite / 2, Rasterweite / 2);
    if (p.x() < 0 || p.y() < 0) {
        return nullptr;
    }
    return cellAt(p.y() / Rasterweite, p.x() / Rasterweite);
}

void Brett::meldeAenderungen() {
    pruefeGroesse();
    // Only cells a screen reader has asked for can have been read.
    for (const QAccessible::Id id : zellen_) {
        auto* zelle =
            id != 0 ? dynamic_cast<Zelle*>(QAccessible::accessibleInterface(id)) : nullptr;
        if (zelle == nullptr) {
            continue;
        }
        const QString name = zelle->text(QAccessible::Name);
        if (name != zelle->gemeldeterName) {
            zelle->gemeldeterName = name;
            QAccessibleEvent e(zelle, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&e);
        }
        const QString beschreibung = zelle->text(QAccessible::Description);
        if (beschreibung != zelle->gemeldeteBeschreibung) {
            zelle->gemeldeteBeschreibung = beschreibung;
            QAccessibleEvent e(zelle, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&e);
        }
    }
}

QAccessibleInterface* brettFabrik(const QString&, QObject* objekt) {
    if (brettFenster != nullptr && objekt == brettFenster->imFeld) {
        return new Brett(brettFenster);
    }
    return nullptr;
}

} // namespace

void meldeBrettZugangAn(TForm1* form) {
    brettFenster = form;
    static const bool installiert = [] {
        QAccessible::installFactory(brettFabrik);
        return true;
    }();
    (void)installiert;
    // Qt asks for the surface's interface while the surface is being built, before the factory
    // can know it, and keeps the plain one it gets: drop that so the next question reaches the
    // factory.
    QAccessibleInterface* da = QAccessible::queryAccessibleInterface(form->imFeld);
    if (da != nullptr && dynamic_cast<Brett*>(da) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(da));
    }
}

void meldeZellaenderungen() {
    if (!QAccessible::isActive() || brettFenster == nullptr) {
        return;
    }
    if (auto* brett =
            dynamic_cast<Brett*>(QAccessible::queryAccessibleInterface(brettFenster->imFeld))) {
        brett->meldeAenderungen();
    }
}
