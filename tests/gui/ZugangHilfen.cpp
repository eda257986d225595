// Helpers for the screen-reader tests in process.
#include "ZugangHilfen.h"

#include "Hilfen.h"
#include "Unit1.h"
#include "game/Spielfeld.h"

#include <QApplication>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace game;
using testhilfe::mitte;
using testhilfe::Zelle;

namespace zugang {

namespace {

QPlatformAccessibility* plattform() {
    QPlatformAccessibility* p = QGuiApplicationPrivate::platformIntegration()->accessibility();
    EXPECT_NE(p, nullptr);
    return p;
}

// QAccessible takes a plain function pointer as its handler, so events reach the tests through the
// global list. The event itself belongs to its sender; only its type and interface are kept.
void fange(QAccessibleEvent* e) {
    ereignisse.push_back({e->type(), e->accessibleInterface()});
}

} // namespace

ZugangAn::ZugangAn() {
    plattform()->setActive(true);
}

ZugangAn::~ZugangAn() {
    plattform()->setActive(false);
}

QAccessibleInterface* brett() {
    return QAccessible::queryAccessibleInterface(Form1->imFeld);
}

QAccessibleTableInterface* tabelle() {
    QAccessibleInterface* b = brett();
    return b != nullptr ? b->tableInterface() : nullptr;
}

// Goes through the pixel the pointer tests click, so both aim at the same spot: a centre with x
// from 22 to 43 gives column 0, from 44 to 65 column 1. The pair is row first, from y.
std::pair<int, int> platzVon(int c, int r) {
    const QPoint m = mitte(c, r);
    return {m.y() / 22 - 1, m.x() / 22 - 1};
}

QAccessibleInterface* zelleVon(int c, int r) {
    const auto [zeile, spalte] = platzVon(c, r);
    return tabelle()->cellAt(zeile, spalte);
}

QString nameVon(int c, int r) {
    return zelleVon(c, r)->text(QAccessible::Name);
}

// A failed assertion here leaves only this function; the calling test runs on.
void tue(QAccessibleInterface* zelle, const QString& aktion) {
    ASSERT_NE(zelle->actionInterface(), nullptr);
    zelle->actionInterface()->doAction(aktion);
    QCoreApplication::processEvents();
}

const QString Druecken = QAccessibleActionInterface::pressAction();
const QString Markieren = QStringLiteral("Markieren");

// The bar's range is set before its position, so that the position falls within the new range.
void bereite(const std::vector<Zelle>& minen) {
    testhilfe::neuesSpielMit(0, 0);
    testhilfe::starteMitMinen(10, 10, minen);
    Form1->PBar1->setMax(AnzahlMinen);
    Form1->PBar1->setPosition(AnzahlMinen);
    Form1->laBomben->setCaption(QStringLiteral("Minen: %1").arg(AnzahlMinen));
    MausGedrueckt = false;
    Form1->zeichneFeld();
}

const std::vector<Zelle> Minen{{1, 1}, {3, 1}, {2, 2}};

// Cells go column by column: on a 10 by 10 board, cell (3, 1) is entry 20. Mine positions are left
// out.
Stand stand() {
    Stand s{{},
            RestMinen,
            SpielLaeuft,
            Form1->sbNeuesSpiel->caption(),
            Form1->laBomben->caption(),
            Form1->laGebiet->caption(),
            Form1->PBar1->position(),
            Form1->PBar2->position()};
    for (int i = 1; i <= Breite; ++i) {
        for (int j = 1; j <= Hoehe; ++j) {
            s.zellen.emplace_back(Spielfeld(i, j).Aufgedeckt, Spielfeld(i, j).Markiert);
        }
    }
    return s;
}

// The pointers are not owned. Comparing them is enough for artenVon, but quellen calls into them,
// so there the interfaces must still be alive.
std::vector<Ereignis> ereignisse;

std::set<QAccessibleInterface*> quellen(QAccessible::Event art) {
    std::set<QAccessibleInterface*> s;
    for (const Ereignis& e : ereignisse) {
        if (e.art == art && e.quelle != nullptr && e.quelle->role() == QAccessible::Cell) {
            s.insert(e.quelle);
        }
    }
    return s;
}

QAccessibleInterface* meldungVon(QWidget* fenster) {
    QAccessibleInterface* f = QAccessible::queryAccessibleInterface(fenster);
    for (int k = 0; k < f->childCount(); ++k) {
        if (f->child(k)->role() == QAccessible::Notification) {
            return f->child(k);
        }
    }
    return nullptr;
}

// Keeps order and repeats, so comparing with a single Focus also fails on a second event; quellen
// merges repeats.
std::vector<QAccessible::Event> artenVon(QAccessibleInterface* quelle) {
    std::vector<QAccessible::Event> arten;
    for (const Ereignis& e : ereignisse) {
        if (e.quelle == quelle) {
            arten.push_back(e.art);
        }
    }
    return arten;
}

// Accessibility must already be on, as a living ZugangAn keeps it.
void Lauscher::SetUp() {
    ASSERT_TRUE(QAccessible::isActive());
    ereignisse.clear();
    QAccessible::installUpdateHandler(fange);
}

void Lauscher::TearDown() {
    QAccessible::installUpdateHandler(nullptr);
}

// Searches on after a hit to catch a second focused cell. Null is a valid answer, provided
// focusChild() agrees.
QAccessibleInterface* fokussierteZelle() {
    QAccessibleInterface* gefunden = nullptr;
    for (int k = 0; k < brett()->childCount(); ++k) {
        if (brett()->child(k)->state().focused) {
            EXPECT_EQ(gefunden, nullptr) << "two cells hold the focus";
            gefunden = brett()->child(k);
        }
    }
    EXPECT_EQ(brett()->focusChild(), gefunden);
    return gefunden;
}

void aktiviereHauptfenster() {
    QApplication::setActiveWindow(Form1);
    EXPECT_TRUE(Form1->isActiveWindow());
}

} // namespace zugang
