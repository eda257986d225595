// The info dialog.
#include "Unit3.h"

#include "Fensterfarben.h"
#include "Fensterschrift.h"
#include "Hersteller.h"

#include <QDesktopServices>
#include <QUrl>

TForm3* Form3 = nullptr;

namespace {

// The rules, one string per line of the text box: each ends where the line is broken, trailing
// blanks included, and the box wraps whatever does not fit its width.
const QStringList Regeltext{
    QStringLiteral("Oktaquad funktioniert fast genauso wie das "),
    QStringLiteral("normale Minensuchspiel. "),
    QStringLiteral("Aber: Es gibt Felder, die 8 Nachbarfelder "),
    QStringLiteral("haben, und es gibt Felder, die nur 4 "),
    QStringLiteral("anliegende Felder besitzen."),
    QStringLiteral("Außerdem hat das gesamte Spielfeld keine "),
    QStringLiteral("Begrenzungen; die Felder oben sind mit den "),
    QStringLiteral("unteren verbunden, die Felder links mit den "),
    QStringLiteral("rechten. Durch Klicken auf die Pfeile kann "),
    QStringLiteral("man das Spielfeld scrollen."),
    QStringLiteral("Feld aufdecken mit linker Maustaste, "),
    QStringLiteral("Feld als explosives Feld markieren mit "),
    QStringLiteral("rechter Maustaste. "),
};

ui::Label* verweis(QWidget* parent, const QString& text, int top) {
    auto* label = new ui::Label(parent);
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    label->setCursor(Qt::PointingHandCursor);
    label->setCaption(text);
    label->resize(label->width(), 14);
    label->move((parent->width() - label->width()) / 2, top);
    return label;
}

} // namespace

TForm3::TForm3(QWidget* hauptfenster) : ui::Form(hauptfenster) {
    setWindowTitle(QStringLiteral("Info"));
    setColors(Fensterfarbe, Schriftfarbe);
    setFont(Fensterschrift());
    setFixedSize(280, 178);

    Memo1 = new ui::Memo(this);
    Memo1->setGeometry(0, 0, width(), 129);
    QPalette memo = Memo1->palette();
    memo.setColor(QPalette::Base, Fensterfarbe);
    Memo1->setPalette(memo);
    Memo1->setLines(Regeltext);
    Memo1->onEnter = [this](QObject* s) { Memo1Enter(s); };
    Memo1->setAccessibleName(QStringLiteral("Spielregeln"));

    Label1 = verweis(this, QStringLiteral(OKTAQUAD_HOST), 144);
    Label1->onClick = [this](QObject* s) { Label1Click(s); };
    Label2 = verweis(this, QStringLiteral(OKTAQUAD_MAIL), 160);
    Label2->onClick = [this](QObject* s) { Label2Click(s); };
    // The names keep the addresses, so a screen reader still reads where each link leads.
    Label1->setAccessibleName(QStringLiteral("Webseite: ") + Label1->caption());
    Label2->setAccessibleName(QStringLiteral("E-Mail: ") + Label2->caption());
}

void TForm3::Memo1Enter(QObject*) {
    clearActiveControl();
}

// The system's own opener; the address is never part of a command line.
void TForm3::Label1Click(QObject*) {
    QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + Label1->caption()));
}

void TForm3::Label2Click(QObject*) {
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + Label2->caption()));
}
