// The main window: its controls, the start-up game and the new game command.
#include "Unit1.h"

#include "Fensterfarben.h"
#include "Fensterschrift.h"
#include "Unit2.h"
#include "game/Aufbau.h"
#include "game/Spielfeld.h"

#include <QImage>

using namespace game;

TForm1* Form1 = nullptr;

namespace {

// The pictures are compiled in and read straight from their arrays: read as files, they would make
// Qt's image reader load every image format plugin on the system (and the libraries behind them)
// before it reaches its own XPM reader, a few milliseconds of every start.
#include "resources/arrow_down.xpm"
#include "resources/arrow_left.xpm"
#include "resources/arrow_right.xpm"
#include "resources/arrow_up.xpm"
#include "resources/flag.xpm"
#include "resources/flag_crossed.xpm"
#include "resources/mine.xpm"

QImage bild(const char* const* xpm) {
    return QImage(xpm);
}

} // namespace

TForm1::TForm1() {
    setWindowTitle(QStringLiteral("Oktaquad"));
    setColors(Fensterfarbe, Schriftfarbe);
    setFont(Fensterschrift());
    ziffernschrift_ = Fensterschrift();
    resize(302, 342);

    // In the order the controls belong to the window.
    erzeugeBrett();
    erzeugeLeiste();

    ImageList1.add(bild(flag_xpm));
    ImageList1.add(bild(flag_crossed_xpm));
    ImageList1.add(bild(mine_xpm));

    OnCreate = [this](QObject* s) { FormCreate(s); };
}

void TForm1::erzeugeBrett() {
    imFeld = new ui::Image(this);
    imFeld->move(30, 70);
    imFeld->setAccessibleName(QStringLiteral("Spielfeld"));
    zugang_ = std::make_unique<Brettzugang>(imFeld, [this](ui::MouseButton knopf, QPoint p) {
        imFeldMouseDown(imFeld, knopf, Qt::NoModifier, p.x(), p.y());
        imFeldMouseUp(imFeld, knopf, Qt::NoModifier, p.x(), p.y());
    });
    imFeld->onMouseDown = [this](QObject* s, ui::MouseButton b, Qt::KeyboardModifiers m, int x,
                                 int y) { imFeldMouseDown(s, b, m, x, y); };
    imFeld->onMouseUp = [this](QObject* s, ui::MouseButton b, Qt::KeyboardModifiers m, int x,
                               int y) { imFeldMouseUp(s, b, m, x, y); };

    // The arrows have no caption, so a screen reader needs their names.
    const auto pfeil = [this](const char* const* xpm, const QString& zugang,
                              void (TForm1::*handler)(QObject*)) {
        auto* knopf = new ui::SpeedButton(this);
        knopf->resize(30, 30);
        knopf->setGlyph(bild(xpm));
        knopf->setAccessibleName(zugang);
        knopf->onClick = [this, handler](QObject* s) { (this->*handler)(s); };
        return knopf;
    };
    sb1 = pfeil(arrow_up_xpm, QStringLiteral("Nach oben"), &TForm1::sb1Click);
    sb2 = pfeil(arrow_left_xpm, QStringLiteral("Nach links"), &TForm1::sb2Click);
    sb4 = pfeil(arrow_down_xpm, QStringLiteral("Nach unten"), &TForm1::sb4Click);
    sb3 = pfeil(arrow_right_xpm, QStringLiteral("Nach rechts"), &TForm1::sb3Click);
}

void TForm1::erzeugeLeiste() {
    Panel1 = new ui::Panel(this, 40);

    sbNeuesSpiel = new ui::SpeedButton(Panel1);
    sbNeuesSpiel->setGeometry(1, 10, 81, 22);
    sbNeuesSpiel->setCaption(QStringLiteral("[Neues Spiel]"));
    sbNeuesSpiel->onClick = [this](QObject* s) { buNeuesSpielClick(s); };

    // The counters and the new game button carry no accessible name: it would hide their
    // changing texts, which are what a screen reader must read.
    laBomben = new ui::Label(Panel1);
    laBomben->move(94, 0);
    laBomben->setCaption(QStringLiteral("Minen: 10"));

    laGebiet = new ui::Label(Panel1);
    laGebiet->move(184, 0);
    laGebiet->setCaption(QStringLiteral("Gesäubert: 0%"));

    sbInfo = new ui::SpeedButton(Panel1);
    sbInfo->setGeometry(272, 10, 23, 22);
    sbInfo->setCaption(QStringLiteral("[?]"));
    sbInfo->setAccessibleName(QStringLiteral("Info"));
    sbInfo->onClick = [this](QObject* s) { sbInfoClick(s); };

    PBar1 = new ui::ProgressBar(Panel1);
    PBar1->setGeometry(92, 16, 81, 16);
    PBar1->setPosition(100);
    PBar1->setAccessibleName(QStringLiteral("Verbliebene Minen"));

    PBar2 = new ui::ProgressBar(Panel1);
    PBar2->setGeometry(184, 16, 81, 16);
    PBar2->setAccessibleName(QStringLiteral("Gesäubert"));
}

void TForm1::FormCreate(QObject*) {
    zufall().randomize();
    // The first drawing creates the bitmap at the size of the largest board's surface, 24 x 24
    // cells, and it keeps that size when the control shrinks; at 800 x 600 the rest would never
    // show and would only add to the memory of every start.
    constexpr int Groesstes = (24 + 1) * Rasterweite;
    imFeld->resize(Groesstes, imFeld->height());
    imFeld->resize(imFeld->width(), Groesstes);
    imFeld->canvas().brushColor = Qt::white;
    imFeld->canvas().fillRect(0, 0, imFeld->width(), imFeld->height());
    buNeuesSpielClick(Form1);
}

void TForm1::buNeuesSpielClick(QObject* Sender) {
    // A shown outcome is only cleared; the next click asks for a new game.
    if (!sbNeuesSpiel->caption().startsWith(QLatin1Char('['))) {
        sbNeuesSpiel->setCaption(QStringLiteral("[Neues Spiel]"));
        meldeAusgangGeloescht(sbNeuesSpiel);
        return;
    }

    if (Sender == Form1) {
        starteSpiel(10, 10, minenStartregel(10, 10), zufall());
        return;
    }
    if (Form2->exec() != QDialog::Accepted) {
        return;
    }
    // The item captions hold the numbers at fixed places: "18x18", "15%".
    const QString groesse = Form2->rgGroesse->item(Form2->rgGroesse->itemIndex());
    const int breite = groesse.mid(0, 2).toInt();
    const int hoehe = groesse.mid(3, 2).toInt();
    const QString dichte = Form2->rgBomben->item(Form2->rgBomben->itemIndex());
    starteSpiel(breite, hoehe, minenDichteregel(dichte.mid(0, 2).toInt(), breite, hoehe), zufall());
}

void TForm1::starteSpiel(int breite, int hoehe, int minen, game::Zufallsquelle& quelle) {
    Breite = breite;
    Hoehe = hoehe;
    AnzahlMinen = minen;
    RestMinen = AnzahlMinen;
    PBar1->setMax(AnzahlMinen);
    zeigeZaehler(0);

    neuesSpiel(quelle);

    imFeld->resize((Breite + 1) * Rasterweite, imFeld->height());
    imFeld->resize(imFeld->width(), (Hoehe + 1) * Rasterweite);
    zeichneFeld();
    zugang_->meldeNeuesBrett();
    platziereSteuerung();
}

void TForm1::platziereSteuerung() {
    // Integer halves as the layout table expects: the arrows centre on the board's middle.
    ui::setTop(sb1, Panel1->height());
    ui::setLeft(sb1, imFeld->x() + imFeld->width() / 2 - sb1->width() / 2);
    ui::setTop(sb4, imFeld->y() + imFeld->height());
    ui::setLeft(sb4, imFeld->x() + imFeld->width() / 2 - sb4->width() / 2);
    ui::setTop(sb2, imFeld->y() + imFeld->height() / 2 - sb2->height() / 2);
    ui::setLeft(sb2, 0);
    ui::setTop(sb3, imFeld->y() + imFeld->height() / 2 - sb3->height() / 2);
    ui::setLeft(sb3, imFeld->x() + imFeld->width());

    setClientWidth(imFeld->width() + 60);
    setClientHeight(imFeld->height() + Panel1->height() + 60);
}
