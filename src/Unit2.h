// The new-game dialog: board size and mine density.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

// Keeps the choice in public radio groups, while the two click handlers only decide how the dialog
// ends.
class TForm2 : public ui::Form {
  public:
    explicit TForm2(QWidget* hauptfenster);

    ui::RadioGroup* rgGroesse;
    ui::RadioGroup* rgBomben;
    ui::SpeedButton* SpeedButton1;
    ui::SpeedButton* SpeedButton2;

    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
};

// Null until assigned from outside; the constructor does not set it.
extern TForm2* Form2;
