// Text for a screen reader's review where Qt's own gives it none or not all of it.
//
// Orca's flat review takes only what lies on the screen, a line at a time from the text's line
// boundaries and its characters' places, and reads a progress bar as "progress bar N percent".
// So the text box gives its whole text, the lines scrolled out of view too, as one line, and
// places each character only where the box paints it: review reads the rules with one key,
// wherever the box is scrolled. A progress bar reads as its name and value. Neither shows
// anything different.
#include "platform/AccessibleText.h"

#include "platform/Controls.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace ui::detail {

namespace {

// Read-only text that a screen reader reads as one line. Nothing is selected and there is no
// caret. Every boundary is answered here for any offset, clamped to the text: Qt's own loops
// for ever at the text's end for sentences. The text is built anew only when it changed, since
// Qt's bridge asks for a range's extents one offset at a time.
class Lesetext : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    Lesetext(QWidget* w, QAccessible::Role rolle) : QAccessibleWidget(w, rolle) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    // The text, and something cheap that changes whenever it does.
    virtual QString inhalt() const = 0;
    virtual qint64 stand() const = 0;
    const QString& jetzt() const {
        const qint64 s = stand();
        if (s != stand_ || !gebaut_) {
            text_ = inhalt();
            stand_ = s;
            gebaut_ = true;
        }
        return text_;
    }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString& s = jetzt();
        start = std::clamp(start, 0, static_cast<int>(s.size()));
        end = end < 0 ? static_cast<int>(s.size())
                      : std::clamp(end, start, static_cast<int>(s.size()));
        return s.mid(start, end - start);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType art, int* start,
                         int* end) const override {
        einheit(offset, art, start, end);
        return text(*start, *end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType art, int* start,
                             int* end) const override {
        einheit(offset, art, start, end);
        if (*start == 0) {
            *end = 0;
            return {};
        }
        einheit(*start - 1, art, start, end);
        return text(*start, *end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType art, int* start,
                            int* end) const override {
        einheit(offset, art, start, end);
        if (*end >= characterCount()) {
            *start = *end = characterCount();
            return {};
        }
        einheit(*end, art, start, end);
        return text(*start, *end);
    }
    int characterCount() const override { return static_cast<int>(jetzt().size()); }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = std::clamp(offset, 0, characterCount());
        return {};
    }
    using QAccessibleWidget::text;

  private:
    // The character, word or sentence that holds the offset, clamped into the text; a line,
    // a paragraph or no boundary is the whole text.
    void einheit(int offset, QAccessible::TextBoundaryType art, int* start, int* end) const {
        const QString& s = jetzt();
        const int n = static_cast<int>(s.size());
        const int o = std::clamp(offset, 0, std::max(n - 1, 0));
        if (n == 0 || art == QAccessible::LineBoundary || art == QAccessible::ParagraphBoundary ||
            art == QAccessible::NoBoundary) {
            *start = 0;
            *end = n;
            return;
        }
        if (art == QAccessible::CharBoundary) {
            *start = o;
            *end = o + 1;
            return;
        }
        QTextBoundaryFinder f(art == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                               : QTextBoundaryFinder::Sentence,
                              s);
        f.setPosition(o);
        const qsizetype vor = f.isAtBoundary() ? o : f.toPreviousBoundary();
        f.setPosition(o);
        const qsizetype nach = f.toNextBoundary();
        *start = static_cast<int>(std::max<qsizetype>(vor, 0));
        *end = static_cast<int>(nach < 0 ? n : nach);
    }

    mutable QString text_;
    mutable qint64 stand_ = 0;
    mutable bool gebaut_ = false;
};

// The text box: its characters where it paints them, on the screen; nowhere while scrolled out
// of view.
class Textbox : public Lesetext {
  public:
    explicit Textbox(Memo* memo) : Lesetext(memo, QAccessible::EditableText) {}
    Memo* memo() const { return static_cast<Memo*>(widget()); }

    QString inhalt() const override { return memo()->toPlainText(); }
    qint64 stand() const override { return memo()->document()->revision(); }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) {
            return {};
        }
        QTextCursor c(memo()->document());
        c.setPosition(offset);
        const QRect vor = memo()->cursorRect(c);
        c.setPosition(offset + 1);
        const QRect nach = memo()->cursorRect(c);
        // A line's last character, its line break too, reaches to the next place on its line.
        const int breite = nach.top() == vor.top() && nach.left() > vor.left()
                               ? nach.left() - vor.left()
                               : QFontMetrics(memo()->font()).averageCharWidth();
        const QRect r =
            QRect(vor.left(), vor.top(), breite, vor.height()) & memo()->viewport()->rect();
        return r.isEmpty() ? QRect()
                           : QRect(memo()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& punkt) const override {
        const QPoint p = memo()->viewport()->mapFromGlobal(punkt);
        if (!memo()->viewport()->rect().contains(p)) {
            return -1;
        }
        // The place nearest the point, which lies before or after the character it is on.
        const int naechste = memo()->cursorForPosition(p).position();
        for (const int k : {naechste, naechste - 1}) {
            if (characterRect(k).contains(punkt)) {
                return k;
            }
        }
        return -1;
    }
    // Its scroll bar and viewport are no reading matter of their own.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// A progress bar: read as its name and the share it shows, valued like Qt's own.
class Balken : public Lesetext, public QAccessibleValueInterface {
  public:
    explicit Balken(ProgressBar* bar) : Lesetext(bar, QAccessible::ProgressBar) {}
    ProgressBar* bar() const { return static_cast<ProgressBar*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return Lesetext::interface_cast(t);
    }
    // Its name changes with the value in no program; a new name reads at the next value.
    qint64 stand() const override {
        return (qint64{bar()->value()} << 40) ^ (qint64{bar()->minimum()} << 20) ^ bar()->maximum();
    }
    QString inhalt() const override {
        const int spanne = bar()->maximum() - bar()->minimum();
        const int anteil = spanne > 0 ? (bar()->value() - bar()->minimum()) * 100 / spanne : 100;
        return QStringLiteral("%1 %2%").arg(bar()->accessibleName()).arg(anteil);
    }
    // Laid along the bar from its left edge, one line high: review finds it there.
    QRect characterRect(int offset) const override {
        const QString& s = jetzt();
        if (offset < 0 || offset >= s.size()) {
            return {};
        }
        const QRect f = bar()->rect();
        const QFontMetrics fm(bar()->font());
        const int x = f.left() + fm.horizontalAdvance(s.left(offset));
        const QRect r(std::min(x, f.right()), f.top(), std::max(1, fm.horizontalAdvance(s[offset])),
                      std::max(1, std::min(fm.height(), f.height())));
        return {bar()->mapToGlobal(r.topLeft()), r.size()};
    }
    int offsetAtPoint(const QPoint& punkt) const override {
        for (int k = 0; k < characterCount(); ++k) {
            if (characterRect(k).contains(punkt)) {
                return k;
            }
        }
        return -1;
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
