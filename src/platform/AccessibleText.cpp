// Text for a screen reader's review where Qt's own gives it none or not all of it.
//
// Orca's flat review takes only what lies on the screen, line by line from the text's
// character positions, and reads a progress bar as "progress bar N percent". So the text box
// spreads all its lines, those scrolled out of view too, over its own height, and a progress
// bar reads as its name and value; neither shows anything different.
#include "platform/AccessibleText.h"

#include "platform/Controls.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>

namespace ui::detail {

namespace {

// Read-only lines of text laid out one below the other over an area of a widget, as a
// screen reader's text interface sees them. Nothing is selected and there is no caret.
class Zeilentext : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    Zeilentext(QWidget* w, QAccessible::Role rolle) : QAccessibleWidget(w, rolle) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    virtual QString inhalt() const = 0;
    // The area the lines share, in the widget's coordinates.
    virtual QRect flaeche() const { return widget()->rect(); }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString s = inhalt();
        start = std::clamp(start, 0, static_cast<int>(s.size()));
        end = end < 0 ? static_cast<int>(s.size())
                      : std::clamp(end, start, static_cast<int>(s.size()));
        return s.mid(start, end - start);
    }
    // Lines end after their line break, as assistive technology counts them.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType art, int* start,
                         int* end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType art, int* start,
                             int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType art, int* start,
                            int* end) const override;
    int characterCount() const override { return static_cast<int>(inhalt().size()); }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& punkt) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }
    using QAccessibleWidget::text;
};

QString Zeilentext::textAtOffset(int offset, QAccessible::TextBoundaryType art, int* start,
                                 int* end) const {
    if (art != QAccessible::LineBoundary) {
        return QAccessibleTextInterface::textAtOffset(offset, art, start, end);
    }
    const QString s = inhalt();
    const auto laenge = static_cast<int>(s.size());
    offset = std::clamp(offset, 0, laenge);
    *start = offset > 0 ? static_cast<int>(s.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1 : 0;
    const auto umbruch = static_cast<int>(s.indexOf(QLatin1Char('\n'), offset));
    *end = umbruch < 0 ? laenge : umbruch + 1;
    return s.mid(*start, *end - *start);
}

QString Zeilentext::textBeforeOffset(int offset, QAccessible::TextBoundaryType art, int* start,
                                     int* end) const {
    if (art != QAccessible::LineBoundary) {
        return QAccessibleTextInterface::textBeforeOffset(offset, art, start, end);
    }
    textAtOffset(offset, art, start, end);
    if (*start == 0) {
        *end = 0;
        return {};
    }
    return textAtOffset(*start - 1, art, start, end);
}

QString Zeilentext::textAfterOffset(int offset, QAccessible::TextBoundaryType art, int* start,
                                    int* end) const {
    if (art != QAccessible::LineBoundary) {
        return QAccessibleTextInterface::textAfterOffset(offset, art, start, end);
    }
    textAtOffset(offset, art, start, end);
    if (*end >= characterCount()) {
        *start = *end = characterCount();
        return {};
    }
    return textAtOffset(*end, art, start, end);
}

QRect Zeilentext::characterRect(int offset) const {
    const QString s = inhalt();
    if (offset < 0 || offset >= s.size()) {
        return {};
    }
    const QStringList zeilen = s.split(QLatin1Char('\n'));
    const QRect f = flaeche();
    const QFontMetrics fm(widget()->font());
    // Each line its own band of the area, as high as a line where they all fit.
    const int band =
        std::max(1, std::min(fm.height(), f.height() / static_cast<int>(zeilen.size())));
    int anfang = 0;
    for (int k = 0; k < zeilen.size(); ++k) {
        const QString& zeile = zeilen[k];
        if (offset <= anfang + zeile.size()) {
            const int spalte = offset - anfang;
            const int x = f.left() + fm.horizontalAdvance(zeile.left(spalte));
            const int breite = spalte < zeile.size() ? fm.horizontalAdvance(zeile[spalte]) : 1;
            const QRect r(std::min(x, f.right()), f.top() + k * band, std::max(1, breite), band);
            return {widget()->mapToGlobal(r.topLeft()), r.size()};
        }
        anfang += static_cast<int>(zeile.size()) + 1;
    }
    return {};
}

int Zeilentext::offsetAtPoint(const QPoint& punkt) const {
    // Line by line: only the characters of a line whose band holds the point are tried, as a
    // screen reader may ask on every move of the pointer.
    const int anzahl = characterCount();
    for (int anfang = 0; anfang < anzahl;) {
        int a = 0;
        int ende = 0;
        textAtOffset(anfang, QAccessible::LineBoundary, &a, &ende);
        const QRect band = characterRect(anfang);
        if (punkt.y() >= band.top() && punkt.y() <= band.bottom()) {
            for (int k = anfang; k < ende; ++k) {
                if (characterRect(k).contains(punkt)) {
                    return k;
                }
            }
        }
        anfang = ende;
    }
    return -1;
}

// The text box: all its lines, whether scrolled into view or not, within its visible part.
class Textbox : public Zeilentext {
  public:
    explicit Textbox(Memo* memo) : Zeilentext(memo, QAccessible::EditableText) {}
    QString inhalt() const override { return static_cast<Memo*>(widget())->lines().join('\n'); }
    QRect flaeche() const override {
        const auto* memo = static_cast<Memo*>(widget());
        const QWidget* sicht = memo->viewport();
        return {sicht->mapTo(memo, QPoint(0, 0)), sicht->size()};
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }
    // Its scroll bar and viewport are no reading matter of their own.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// A progress bar: read as its name and the share it shows, valued like Qt's own.
class Balken : public Zeilentext, public QAccessibleValueInterface {
  public:
    explicit Balken(ProgressBar* bar) : Zeilentext(bar, QAccessible::ProgressBar) {}
    ProgressBar* bar() const { return static_cast<ProgressBar*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return Zeilentext::interface_cast(t);
    }
    QString inhalt() const override {
        const int spanne = bar()->maximum() - bar()->minimum();
        const int anteil = spanne > 0 ? (bar()->value() - bar()->minimum()) * 100 / spanne : 100;
        return QStringLiteral("%1 %2%").arg(bar()->accessibleName()).arg(anteil);
    }
    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return 0; }
};

} // namespace

QAccessibleInterface* readableInterface(QObject* object) {
    if (auto* memo = dynamic_cast<Memo*>(object)) {
        return new Textbox(memo);
    }
    if (auto* bar = dynamic_cast<ProgressBar*>(object)) {
        return new Balken(bar);
    }
    // The panel holds the window's status: a screen reader leaves its progress bars' changes
    // unspoken, which it would otherwise speak every few seconds as bare percentages.
    if (auto* panel = dynamic_cast<Panel*>(object)) {
        return new QAccessibleWidget(panel, QAccessible::StatusBar);
    }
    return nullptr;
}

} // namespace ui::detail
