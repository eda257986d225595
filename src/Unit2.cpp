// The new-game dialog.
#include "Unit2.h"

#include "Fensterfarben.h"
#include "Fensterschrift.h"

#include <QRadioButton>

// Builds a fixed-size dialog with two groups of three choices, board size and mine percentage,
// above an OK and a cancel button. Each button's callback leads to a click handler that only ends
// the dialog, as accepted or rejected. The choice itself stays in the radio groups.
TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* hauptfenster) : ui::Form(hauptfenster) {
    setWindowTitle(QStringLiteral("Neues Spiel"));
    setColors(Fensterfarbe, Schriftfarbe);
    setFont(Fensterschrift());
    setFixedSize(224, 127);

    // Every item must keep the numbers at fixed character positions; the main window reads them.
    rgGroesse = new ui::RadioGroup(
        this, QStringLiteral(" Größe "),
        {QStringLiteral("10x10"), QStringLiteral("18x18"), QStringLiteral("24x24")});
    rgGroesse->setGeometry(8, 8, 97, 73);
    rgBomben =
        new ui::RadioGroup(this, QStringLiteral(" Minen "),
                           {QStringLiteral("10%"), QStringLiteral("15%"), QStringLiteral("20%")});
    rgBomben->setGeometry(120, 8, 97, 73);
    setTabOrder(rgGroesse, rgBomben);
    // Names a screen reader speaks well: the captions' blanks and "10x10" read poorly.
    rgGroesse->setAccessibleName(QStringLiteral("Größe"));
    rgBomben->setAccessibleName(QStringLiteral("Minen"));
    // The first two characters of an item are its number: "18x18" gives "18 mal 18 Felder", as one
    // arg call fills both %1, and "15%" gives "15 Prozent". The bound must match the item count of
    // both groups.
    for (int k = 0; k < 3; ++k) {
        const QString groesse = rgGroesse->item(k).left(2);
        rgGroesse->button(k)->setAccessibleName(QStringLiteral("%1 mal %1 Felder").arg(groesse));
        rgBomben->button(k)->setAccessibleName(
            QStringLiteral("%1 Prozent").arg(rgBomben->item(k).left(2)));
    }

    SpeedButton1 = new ui::SpeedButton(this);
    SpeedButton1->setGeometry(20, 96, 73, 22);
    SpeedButton1->setCaption(QStringLiteral("OK"));
    SpeedButton1->setAccessibleName(QStringLiteral("OK"));
    SpeedButton1->onClick = [this](QObject* s) { SpeedButton1Click(s); };

    SpeedButton2 = new ui::SpeedButton(this);
    SpeedButton2->setGeometry(132, 96, 73, 22);
    SpeedButton2->setCaption(QStringLiteral("Abbrechen"));
    SpeedButton2->setAccessibleName(QStringLiteral("Abbrechen"));
    SpeedButton2->onClick = [this](QObject* s) { SpeedButton2Click(s); };
}

void TForm2::SpeedButton1Click(QObject*) {
    accept();
}

// Rejecting leaves the radio groups as last clicked; nothing here puts an earlier choice back.
void TForm2::SpeedButton2Click(QObject*) {
    reject();
}
