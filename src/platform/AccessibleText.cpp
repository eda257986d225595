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
#include <optional>

namespace ui::detail {

namespace {

// Read-only text that a screen reader reads as one line. Nothing is selected and there is no
// caret. Every boundary is answered here for any offset, clamped to the text: Qt's own loops
// for ever at the text's end for sentences. The text is built anew only when it changed, since
// Qt's bridge asks for a range's extents one offset at a time.
class ReadOnlyText : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    ReadOnlyText(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    // The text, and something cheap that changes whenever it does.
    virtual QString content() const = 0;
    virtual qint64 stamp() const = 0;
    const QString& current() const {
        const qint64 s = stamp();
        if (s != stamp_) {
            text_ = content();
            stamp_ = s;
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
        const QString& s = current();
        start = std::clamp(start, 0, static_cast<int>(s.size()));
        end = end < 0 ? static_cast<int>(s.size())
                      : std::clamp(end, start, static_cast<int>(s.size()));
        return s.mid(start, end - start);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                         int* end) const override {
        unit(offset, kind, start, end);
        return text(*start, *end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                             int* end) const override {
        unit(offset, kind, start, end);
        if (*start == 0) {
            *end = 0;
            return {};
        }
        unit(*start - 1, kind, start, end);
        return text(*start, *end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                            int* end) const override {
        unit(offset, kind, start, end);
        if (*end >= characterCount()) {
            *start = *end = characterCount();
            return {};
        }
        unit(*end, kind, start, end);
        return text(*start, *end);
    }
    int characterCount() const override { return static_cast<int>(current().size()); }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = std::clamp(offset, 0, characterCount());
        return {};
    }
    using QAccessibleWidget::text;

  private:
    // The character, word or sentence that holds the offset, clamped into the text; a line,
    // a paragraph or no boundary is the whole text.
    void unit(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const {
        const QString& s = current();
        const int n = static_cast<int>(s.size());
        const int o = std::clamp(offset, 0, std::max(n - 1, 0));
        if (n == 0 || kind == QAccessible::LineBoundary || kind == QAccessible::ParagraphBoundary ||
            kind == QAccessible::NoBoundary) {
            *start = 0;
            *end = n;
            return;
        }
        if (kind == QAccessible::CharBoundary) {
            *start = o;
            *end = o + 1;
            return;
        }
        QTextBoundaryFinder f(kind == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                : QTextBoundaryFinder::Sentence,
                              s);
        f.setPosition(o);
        const qsizetype before = f.isAtBoundary() ? o : f.toPreviousBoundary();
        f.setPosition(o);
        const qsizetype after = f.toNextBoundary();
        *start = static_cast<int>(std::max<qsizetype>(before, 0));
        *end = static_cast<int>(after < 0 ? n : after);
    }

    mutable QString text_;
    mutable std::optional<qint64> stamp_; // none until the text is first built
};

// The text box: its characters where it paints them, on the screen; nowhere while scrolled out
// of view.
class TextBox : public ReadOnlyText {
  public:
    explicit TextBox(Memo* memo) : ReadOnlyText(memo, QAccessible::EditableText) {}
    Memo* memo() const { return static_cast<Memo*>(widget()); }

    QString content() const override { return memo()->toPlainText(); }
    qint64 stamp() const override { return memo()->document()->revision(); }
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
        const QRect before = memo()->cursorRect(c);
        c.setPosition(offset + 1);
        const QRect after = memo()->cursorRect(c);
        // A line's last character, its line break too, reaches to the next place on its line.
        const int width = after.top() == before.top() && after.left() > before.left()
                              ? after.left() - before.left()
                              : QFontMetrics(memo()->font()).averageCharWidth();
        const QRect r =
            QRect(before.left(), before.top(), width, before.height()) & memo()->viewport()->rect();
        return r.isEmpty() ? QRect()
                           : QRect(memo()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint p = memo()->viewport()->mapFromGlobal(point);
        if (!memo()->viewport()->rect().contains(p)) {
            return -1;
        }
        // The place nearest the point, which lies before or after the character it is on.
        const int nearest = memo()->cursorForPosition(p).position();
        for (const int k : {nearest, nearest - 1}) {
            if (characterRect(k).contains(point)) {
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
class Bar : public ReadOnlyText, public QAccessibleValueInterface {
  public:
    explicit Bar(ProgressBar* bar) : ReadOnlyText(bar, QAccessible::ProgressBar) {}
    ProgressBar* bar() const { return static_cast<ProgressBar*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return ReadOnlyText::interface_cast(t);
    }
    // Its name changes with the value in no program; a new name reads at the next value.
    qint64 stamp() const override {
        return (qint64{bar()->value()} << 40) ^ (qint64{bar()->minimum()} << 20) ^ bar()->maximum();
    }
    QString content() const override {
        const int span = bar()->maximum() - bar()->minimum();
        const int share = span > 0 ? (bar()->value() - bar()->minimum()) * 100 / span : 100;
        return QStringLiteral("%1 %2%").arg(bar()->accessibleName()).arg(share);
    }
    // Laid along the bar from its left edge, one line high: review finds it there.
    QRect characterRect(int offset) const override {
        const QString& s = current();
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
    int offsetAtPoint(const QPoint& point) const override {
        for (int k = 0; k < characterCount(); ++k) {
            if (characterRect(k).contains(point)) {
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
        return new TextBox(memo);
    }
    if (auto* bar = dynamic_cast<ProgressBar*>(object)) {
        return new Bar(bar);
    }
    // The panel holds the window's status: a screen reader leaves its progress bars' changes
    // unspoken, which it would otherwise speak every few seconds as bare percentages.
    if (auto* panel = dynamic_cast<Panel*>(object)) {
        return new QAccessibleWidget(panel, QAccessible::StatusBar);
    }
    return nullptr;
}

} // namespace ui::detail
