// The status strip on every click: a caption or bar set to what it shows costs no layout and no
// painting, a changed caption lays out and paints only its label, and a changed bar paints once
// with the rest of the window.
#include "Unit1.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Counts, per watched widget, the paint events with their regions and the layout requests.
struct Zaehler : QObject {
    struct Je {
        int malen = 0;
        QRegion gemalt;
        int layout = 0;
        int groesse = 0;
    };
    std::map<QObject*, Je> je;

    explicit Zaehler(const std::vector<QWidget*>& beobachtet) {
        for (QWidget* w : beobachtet) {
            je[w];
            w->installEventFilter(this);
        }
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        Je& z = je[o];
        switch (e->type()) {
        case QEvent::Paint:
            ++z.malen;
            z.gemalt += static_cast<QPaintEvent*>(e)->region();
            break;
        case QEvent::LayoutRequest:
            ++z.layout;
            break;
        case QEvent::Resize:
            ++z.groesse;
            break;
        default:
            break;
        }
        return false;
    }
};

void lassMalen() {
    for (int k = 0; k < 3; ++k) {
        QCoreApplication::processEvents();
    }
}

std::vector<QWidget*> leiste() {
    return {Form1,        Form1->Panel1, Form1->laBomben, Form1->laGebiet,
            Form1->PBar1, Form1->PBar2,  Form1->imFeld,   Form1->sbNeuesSpiel};
}

TEST(Statusleiste, UnveraendertKostetNichts) {
    Form1->laBomben->setCaption(QStringLiteral("Minen: 7"));
    Form1->laGebiet->setCaption(QStringLiteral("Gesäubert: 12%"));
    Form1->PBar1->setMax(10);
    Form1->PBar1->setPosition(7);
    Form1->PBar2->setPosition(12);
    lassMalen();

    Zaehler z(leiste());
    Form1->laBomben->setCaption(QStringLiteral("Minen: 7"));
    Form1->laGebiet->setCaption(QStringLiteral("Gesäubert: 12%"));
    Form1->PBar1->setPosition(7);
    Form1->PBar2->setPosition(12);
    Form1->PBar1->setMax(10);
    lassMalen();
    for (const auto& [w, je] : z.je) {
        SCOPED_TRACE(w->objectName().toStdString() + " " + w->metaObject()->className());
        EXPECT_EQ(je.malen, 0);
        EXPECT_EQ(je.layout, 0);
        EXPECT_EQ(je.groesse, 0);
    }
}

TEST(Statusleiste, GeaenderteBeschriftungMaltNurIhrLabel) {
    Form1->laBomben->setCaption(QStringLiteral("Minen: 7"));
    Form1->PBar1->setMax(10);
    Form1->PBar1->setPosition(7);
    lassMalen();

    // The same width and a different one.
    for (const char* text : {"Minen: 6", "Minen: 10"}) {
        SCOPED_TRACE(text);
        std::vector<QWidget*> ohneLabel = leiste();
        std::erase(ohneLabel, Form1->laBomben);
        Zaehler z(ohneLabel);
        Zaehler amLabel({Form1->laBomben});
        Form1->laBomben->setCaption(QString::fromUtf8(text));
        lassMalen();
        EXPECT_EQ(Form1->laBomben->caption(), QString::fromUtf8(text));
        EXPECT_EQ(Form1->laBomben->size(),
                  QSize(Form1->laBomben->fontMetrics().horizontalAdvance(QString::fromUtf8(text)),
                        Form1->laBomben->fontMetrics().height()));
        EXPECT_GE(amLabel.je[Form1->laBomben].malen, 1);
        // QLabel asks its parent for a layout, which the strip, having none, ignores; the
        // window must not be asked, and nothing but the label changes its size.
        EXPECT_EQ(z.je[Form1].layout, 0) << "the window was laid out";
        for (const auto& [w, je] : z.je) {
            EXPECT_EQ(je.groesse, 0) << w->metaObject()->className();
        }
        // The strip paints its ground under the label, nothing else.
        const QRect label = Form1->laBomben->geometry();
        EXPECT_TRUE(
            z.je[Form1->Panel1].gemalt.subtracted(label.united(QRect(94, 0, 90, 16))).isEmpty());
        for (QWidget* w :
             {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form1->PBar1),
              static_cast<QWidget*>(Form1->PBar2), static_cast<QWidget*>(Form1->laGebiet),
              static_cast<QWidget*>(Form1->imFeld)}) {
            EXPECT_EQ(z.je[w].malen, 0) << w->metaObject()->className();
        }
    }
}

// A changed bar paints with the window's next repaint, whatever QProgressBar judges of the change:
// never at once and on its own (which would show it before the board), and never not at all.
TEST(Statusleiste, GeaenderterBalkenMaltMitDemFenster) {
    struct Fall {
        const char* name;
        int von, nach;
    };
    const Fall faelle[] = {
        {"one step down", 10, 9}, {"back to the maximum", 9, 10}, {"down to zero", 1, 0},
        {"up from zero", 0, 1},   {"a large step", 2, 9},
    };
    Form1->PBar1->setMax(10);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Form1->PBar1->setPosition(f.von);
        lassMalen();
        Zaehler z({Form1->PBar1});
        Form1->PBar1->setPosition(f.nach);
        EXPECT_EQ(z.je[Form1->PBar1].malen, 0) << "painted at once";
        lassMalen();
        EXPECT_EQ(z.je[Form1->PBar1].malen, 1);
        EXPECT_EQ(Form1->PBar1->position(), f.nach);
    }
}

// The bar keeps the looks it painted, and each is what Qt's own bar shows on the strip, whatever
// value, range and order of changes.
TEST(Statusleiste, BalkenSiehtAusWieQtsEigener) {
    QProgressBar qt(Form1->Panel1);
    qt.setGeometry(Form1->PBar1->geometry().translated(0, 100));
    qt.setTextVisible(false);
    qt.show();
    ui::ProgressBar* bar = Form1->PBar1;
    std::mt19937 zufall(31);
    for (const int maximum : {10, 100, 115}) {
        bar->setMax(maximum);
        qt.setRange(0, maximum);
        for (int k = 0; k < 3 * maximum; ++k) {
            const int wert = static_cast<int>(zufall() % static_cast<unsigned>(maximum + 1));
            bar->setPosition(wert);
            qt.setValue(wert);
            ASSERT_EQ(bar->grab().toImage(), qt.grab().toImage())
                << "value " << wert << " of " << maximum;
        }
    }
}

} // namespace
