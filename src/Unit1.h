// The main window: status strip, board surface, arrow buttons and their handlers.
#pragma once

#include "Unit1Zugang.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Image.h"

#include "game/Spielfeld.h"
#include "game/Zufall.h"

#include <QFont>
#include <QRgb>
#include <QSize>

#include <array>
#include <memory>

class TForm1 : public ui::Form {
  public:
    TForm1();

    ui::Image* imFeld;
    ui::SpeedButton* sb1; // up
    ui::SpeedButton* sb2; // left
    ui::SpeedButton* sb4; // down
    ui::SpeedButton* sb3; // right
    ui::Panel* Panel1;
    ui::SpeedButton* sbNeuesSpiel;
    ui::Label* laBomben;
    ui::Label* laGebiet;
    ui::SpeedButton* sbInfo;
    ui::ProgressBar* PBar1;
    ui::ProgressBar* PBar2;
    ui::ImageList ImageList1;

    void FormCreate(QObject* Sender);
    void buNeuesSpielClick(QObject* Sender);
    // What the new-game command does once it knows the size and the number of mines.
    void starteSpiel(int breite, int hoehe, int minen, game::Zufallsquelle& quelle);
    void imFeldMouseDown(QObject* Sender, ui::MouseButton Button, Qt::KeyboardModifiers Shift,
                         int X, int Y);
    void imFeldMouseUp(QObject* Sender, ui::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y);
    void sb1Click(QObject* Sender);
    void sb2Click(QObject* Sender);
    void sb3Click(QObject* Sender);
    void sb4Click(QObject* Sender);
    void sbInfoClick(QObject* Sender);

    void zeichneFeld();

  private:
    // The board surface with its arrow buttons, and the status strip above them.
    void erzeugeBrett();
    void erzeugeLeiste();
    void zeigeZaehler(int prozent);
    void platziereSteuerung();

    // The board's words for screen readers.
    std::unique_ptr<Brettzugang> zugang_;

    // What zeichneFeld drew last, so that it draws again only where a cell's look changed.
    struct Zellbild {
        QRgb farbe = 0;
        int nachbarn = 0;
        int ziffer = 0;
        int bild = 0;
        bool operator==(const Zellbild&) const = default;
    };
    struct Ansicht {
        int breite = 0;
        int hoehe = 0;
        int versatzX = 0;
        int versatzY = 0;
        QSize groesse;
        bool operator==(const Ansicht&) const = default;
    };
    static Zellbild zellbild(int i, int j);
    void zeichneZelle(ui::Canvas& c, int i, int j);
    Ansicht ansicht_;
    unsigned long long zeichnungen_ = 0; // the canvas's count after the last call
    // By screen column and row.
    std::array<std::array<Zellbild, game::MaxGroesse>, game::MaxGroesse> zellbilder_{};
    QFont ziffernschrift_;
};

extern TForm1* Form1;
