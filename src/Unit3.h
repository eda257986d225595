// The info dialog: the rules in brief and links to the maker.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class TForm3 : public ui::Form {
  public:
    explicit TForm3(QWidget* hauptfenster);

    ui::Memo* Memo1;
    ui::Label* Label1;
    ui::Label* Label2;

    void Memo1Enter(QObject* Sender);
    void Label1Click(QObject* Sender);
    void Label2Click(QObject* Sender);
};

extern TForm3* Form3;
