// The info dialog: rules text, links through the system opener, focus, and leaving the game alone.
#include "Hilfen.h"
#include "Unit1.h"
#include "Unit3.h"
#include "game/Spielfeld.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace game;
using testhilfe::mitDialog;

namespace {

// The callback has to close Form3 itself, since the click returns only after the modal loop ends.
// A dialog that never appears fails here, and the callback is then not run.
void oeffneInfo(const std::function<void()>& imDialog) {
    EXPECT_TRUE(mitDialog(
        Form3, [] { Form1->sbInfo->click(); }, imDialog));
}

TEST(Info, Regeltext) {
    const QStringList erwartet{
        "Oktaquad funktioniert fast genauso wie das ",
        "normale Minensuchspiel. ",
        "Aber: Es gibt Felder, die 8 Nachbarfelder ",
        "haben, und es gibt Felder, die nur 4 ",
        "anliegende Felder besitzen.",
        QString::fromUtf8("Au\u00dferdem hat das gesamte Spielfeld keine "),
        "Begrenzungen; die Felder oben sind mit den ",
        "unteren verbunden, die Felder links mit den ",
        "rechten. Durch Klicken auf die Pfeile kann ",
        "man das Spielfeld scrollen.",
        "Feld aufdecken mit linker Maustaste, ",
        "Feld als explosives Feld markieren mit ",
        "rechter Maustaste. ",
    };
    // The comparison is exact for each line, so the trailing spaces and the line breaks of the
    // list count as part of the text.
    EXPECT_EQ(Form3->Memo1->lines(), erwartet);
}

TEST(Info, FensterUndSteuerelemente) {
    EXPECT_EQ(Form3->windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(Form3->size(), QSize(280, 178));
    EXPECT_EQ(Form3->Memo1->geometry(), QRect(0, 0, 280, 129));
    EXPECT_TRUE(Form3->Memo1->isReadOnly());
    EXPECT_EQ(Form3->Memo1->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(Form3->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(Form3->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(Form3->Memo1->viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Form3->Memo1->palette().color(QPalette::Base), QColor(200, 200, 200));
    EXPECT_FALSE(Form3->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Form3->windowFlags() & Qt::WindowMaximizeButtonHint);
}

struct VerweisFall {
    // A function instead of a pointer to the label, because the parameters can be built before the
    // windows exist. Form3 is read only when the test body calls it.
    ui::Label* (*label)();
    QString text;
    int top;
};

// GoogleTest finds this overload through the argument's type and names a failing case by its link
// text instead of dumping the struct's bytes.
void PrintTo(const VerweisFall& f, std::ostream* os) {
    *os << f.text.toStdString();
}

class Verweis : public testing::TestWithParam<VerweisFall> {};

TEST_P(Verweis, MittigUnterstrichenMitHand) {
    const VerweisFall& f = GetParam();
    ui::Label* l = f.label();
    EXPECT_EQ(l->caption(), f.text);
    const int breite = QFontMetrics(l->font()).horizontalAdvance(f.text);
    // The label must be exactly as wide as its text, so the clickable area ends with the letters.
    // Integer division rounds the left margin down: a text 121 pixels wide starts at (280 - 121) /
    // 2 = 79.
    EXPECT_EQ(l->geometry(), QRect((280 - breite) / 2, f.top, breite, 14));
    EXPECT_TRUE(l->font().underline());
    EXPECT_TRUE(l->font().bold());
    EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor);
}

// With a height of 14 the first link covers rows 144 to 157 and the second 160 to 173, below the
// text field's 129 rows and inside the window's 178.
INSTANTIATE_TEST_SUITE_P(
    Hersteller, Verweis,
    testing::Values(VerweisFall{[] { return Form3->Label1; }, "www.oktaquad.example", 144},
                    VerweisFall{[] { return Form3->Label2; }, "info@oktaquad.example", 160}));

// Takes the addresses that would go to the system's opener.
class Oeffner : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> geoeffnet;
  public slots:
    // QDesktopServices calls this by its name as a string, so it must stay a slot taking a QUrl.
    // The meta-object code behind it comes from the .moc include at the end of the file.
    void oeffne(const QUrl& url) { geoeffnet.append(url); }
};

TEST(Info, VerweiseOeffnenWebseiteUndMail) {
    Oeffner oeffner;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &oeffner, "oeffne");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &oeffner, "oeffne");
    oeffneInfo([] {
        QTest::mouseClick(Form3->Label1, Qt::LeftButton);
        QTest::mouseClick(Form3->Label2, Qt::LeftButton);
        QTest::mouseClick(Form3->Label2, Qt::RightButton); // only the left button opens
        Form3->close();
    });
    // The handlers point to the local oeffner, so both are removed before it goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    EXPECT_EQ(oeffner.geoeffnet, (QList<QUrl>{QUrl("http://www.oktaquad.example"),
                                              QUrl("mailto:info@oktaquad.example")}));
}

TEST(Info, TextfeldBehaeltNieDenFokus) {
    // Each flag starts at the value that fails, so the test cannot pass if the callback never
    // runs.
    bool fokusImText = true;
    bool fokusBeimDialog = false;
    bool offen = false;
    oeffneInfo([&] {
        Form3->Memo1->setFocus();
        QTest::mouseClick(Form3->Memo1->viewport(), Qt::LeftButton, {}, QPoint(40, 30));
        // Focus changes still waiting in the queue are delivered before the focus is read.
        QApplication::processEvents();
        fokusImText = Form3->Memo1->hasFocus();
        fokusBeimDialog = QApplication::focusWidget() == Form3;
        // Scrolling by the scroll bar still works.
        Form3->Memo1->verticalScrollBar()->setValue(Form3->Memo1->verticalScrollBar()->maximum());
        for (Qt::Key taste : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
            QTest::keyClick(Form3, taste);
        }
        QApplication::processEvents();
        offen = testhilfe::zeigtModal(Form3);
        Form3->close();
    });
    EXPECT_FALSE(fokusImText);
    EXPECT_TRUE(fokusBeimDialog) << "the focus moves to the dialog itself";
    EXPECT_TRUE(offen) << "no key closes the dialog";
}

TEST(Info, LaesstSpielStatusleisteUndBrettWieSieWaren) {
    // The second pass goes on from the board and scroll offset the first one left behind; mitte()
    // uses the current offset, so the click still meets cell (2, 3).
    for (bool fertig : {false, true}) {
        testhilfe::klick(ui::MouseButton::Right, testhilfe::mitte(2, 3));
        Form1->sb2->click();
        if (fertig) {
            // The lost game is set by hand rather than played. Redrawing afterwards brings the
            // board picture in line with that state before it is saved for comparison.
            SpielLaeuft = false;
            Form1->sbNeuesSpiel->setCaption(QStringLiteral("Verloren!"));
            Form1->zeichneFeld();
        }
        const TSpielfeld feld = Spielfeld;
        // A deep copy, so later painting on the board's bitmap cannot change the saved picture as
        // well.
        const QImage bild = Form1->imFeld->bitmap().copy();
        const QStringList strip{Form1->laBomben->caption(), Form1->laGebiet->caption(),
                                Form1->sbNeuesSpiel->caption()};
        const int vx = VersatzX;
        const int rest = RestMinen;
        oeffneInfo([] { Form3->close(); });
        EXPECT_EQ(Form1->imFeld->bitmap(), bild);
        EXPECT_EQ((QStringList{Form1->laBomben->caption(), Form1->laGebiet->caption(),
                               Form1->sbNeuesSpiel->caption()}),
                  strip);
        EXPECT_EQ(VersatzX, vx);
        EXPECT_EQ(RestMinen, rest);
        EXPECT_EQ(SpielLaeuft, !fertig);
        // Compares the whole board byte by byte, which also catches a change that the picture and
        // the captions would not show.
        EXPECT_EQ(std::memcmp(&feld, &Spielfeld, sizeof feld), 0);
        EXPECT_FALSE(Form3->isVisible());
    }
}

TEST(Info, BehaeltSeinenPlatz) {
    QPoint platz;
    oeffneInfo([&] {
        Form3->move(Form3->pos() + QPoint(-31, 12));
        // The position is read back after the move instead of computed, so the second opening is
        // compared with where the window really ended up.
        platz = Form3->pos();
        Form3->close();
    });
    QPoint wieder;
    oeffneInfo([&] {
        wieder = Form3->pos();
        Form3->close();
    });
    EXPECT_EQ(wieder, platz);
}

} // namespace

#include "InfoDialogTest.moc"
