// The texts a screen reader's review reads: every text boundary at every offset, and the rules
// whole, with each character where the box paints it.
#include "Unit1.h"
#include "Unit3.h"

#include <QAccessible>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// Every boundary at every offset, however far outside the text, answers at once with a piece of
// the text that holds the offset clamped into it: Qt's own answer loops for ever at the end of a
// text for sentences.
TEST(Zugang, TextgrenzenFuerJedenVersatz) {
    Form3->show();
    const std::vector<QWidget*> texte{Form3->Memo1, Form1->PBar1, Form1->PBar2};
    for (QWidget* w : texte) {
        QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(w)->textInterface();
        ASSERT_NE(t, nullptr);
        const int n = t->characterCount();
        ASSERT_GT(n, 0);
        const QString ganz = t->text(0, n);
        for (const auto art :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
            for (const int versatz : {INT_MIN, -1, 0, 1, n / 2, n - 1, n, n + 1, INT_MAX}) {
                SCOPED_TRACE(std::to_string(art) + " at " + std::to_string(versatz));
                int a = -5;
                int e = -5;
                const QString bei = t->textAtOffset(versatz, art, &a, &e);
                ASSERT_TRUE(a >= 0 && a < e && e <= n) << a << ".." << e;
                EXPECT_EQ(bei, ganz.mid(a, e - a));
                const int o = std::clamp(versatz, 0, n - 1);
                EXPECT_TRUE(a <= o && o < e) << a << ".." << e;
                const QString vor = t->textBeforeOffset(versatz, art, &a, &e);
                EXPECT_TRUE(0 <= a && a <= e && e <= n && vor == ganz.mid(a, e - a));
                const QString nach = t->textAfterOffset(versatz, art, &a, &e);
                EXPECT_TRUE(0 <= a && a <= e && e <= n && nach == ganz.mid(a, e - a));
            }
        }
        EXPECT_EQ(t->characterRect(INT_MAX), QRect());
        EXPECT_EQ(t->characterRect(-1), QRect());
    }
    Form3->hide();
}

// The rules as a screen reader's review reads them: the whole text as one line, whatever is
// scrolled into view; each character where the box paints it, nowhere while it is out of view,
// and every point of a painted character leads back to it.
TEST(Zugang, RegelnGanzUndJedesZeichenWoEsGemaltIst) {
    Form3->show();
    ui::Memo* memo = Form3->Memo1;
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(memo)->textInterface();
    ASSERT_NE(t, nullptr);
    QScrollBar* rollen = memo->verticalScrollBar();
    ASSERT_GT(rollen->maximum(), 0) << "the rules fit the box: nothing is out of view";
    std::vector<bool> gemalt(static_cast<std::size_t>(t->characterCount()), false);
    for (const int oben : {rollen->minimum(), rollen->maximum()}) {
        SCOPED_TRACE(oben);
        rollen->setValue(oben);
        int a = -1;
        int e = -1;
        EXPECT_EQ(t->textAtOffset(t->characterCount() / 2, QAccessible::LineBoundary, &a, &e),
                  memo->lines().join(QLatin1Char('\n')));
        EXPECT_EQ(a, 0);
        EXPECT_EQ(e, t->characterCount());
        const QImage bild = memo->viewport()->grab().toImage();
        const QColor grund = bild.pixelColor(bild.width() - 1, bild.height() - 1);
        const QPoint ursprung = memo->viewport()->mapToGlobal(QPoint(0, 0));
        int sichtbar = 0;
        for (int k = 0; k < t->characterCount(); ++k) {
            const QRect r = t->characterRect(k);
            if (r.isEmpty()) {
                continue;
            }
            ++sichtbar;
            gemalt[static_cast<std::size_t>(k)] = true;
            const QRect aufDemBild = r.translated(-ursprung);
            ASSERT_TRUE(bild.rect().contains(aufDemBild)) << "character " << k;
            EXPECT_EQ(t->offsetAtPoint(r.center()), k) << "character " << k;
            // A letter's place holds some of its ink.
            if (t->text(k, k + 1).at(0).isLetterOrNumber()) {
                bool tinte = false;
                for (int y = aufDemBild.top(); y <= aufDemBild.bottom() && !tinte; ++y) {
                    for (int x = aufDemBild.left(); x <= aufDemBild.right() && !tinte; ++x) {
                        tinte = bild.pixelColor(x, y) != grund;
                    }
                }
                EXPECT_TRUE(tinte)
                    << "character " << k << " is not painted at " << r.x() << "," << r.y();
            }
        }
        EXPECT_GT(sichtbar, 0);
        EXPECT_LT(sichtbar, t->characterCount()) << "lines out of view have a place";
    }
    EXPECT_TRUE(std::all_of(gemalt.begin(), gemalt.end(), [](bool g) { return g; }))
        << "a character is painted at neither end of the box";
    EXPECT_EQ(t->offsetAtPoint(QPoint(-1000, -1000)), -1);
    rollen->setValue(rollen->minimum());
    Form3->hide();
}

} // namespace
