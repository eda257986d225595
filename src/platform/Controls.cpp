// The controls the forms are built from.
#include "platform/Controls.h"

#include "platform/AccessibleLeaf.h"

#include <QEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QTimer>

#include <algorithm>

namespace ui {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(this, &QToolButton::clicked, this, [this] {
        if (onClick) {
            onClick(this);
        }
    });
}

void SpeedButton::setGlyph(const QImage& image) {
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIcon(QIcon(QPixmap::fromImage(image)));
    setIconSize(image.size());
}

void SpeedButton::clickLater() {
    if (clickWaits_) {
        return;
    }
    clickWaits_ = true;
    QTimer::singleShot(0, this, [this] {
        clickWaits_ = false;
        if (detail::mouseCouldReach(this)) {
            click();
        }
    });
}

void SpeedButton::hideEvent(QHideEvent* event) {
    // Hidden under the pointer (its window closed by a click on it), the button gets no leave
    // event and would show its hover frame when shown again, wherever the pointer is by then.
    // Should it come back under the pointer, the window system's enter event sets it again.
    setAttribute(Qt::WA_UnderMouse, false);
    update();
    QToolButton::hideEvent(event);
}

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
}

void Label::setCaption(const QString& c) {
    // Written on every click, mostly with the text it already shows: then measuring it again
    // would be all the work there is.
    if (c == text()) {
        return;
    }
    setText(c);
    const QFontMetrics fm(font());
    resize(fm.horizontalAdvance(c), fm.height());
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onClick) {
        onClick(this);
    }
}

Panel::Panel(QWidget* parent, int height) : QWidget(parent) {
    setAutoFillBackground(true);
    setGeometry(0, 0, parent->width(), height);
    parent->installEventFilter(this);
}

bool Panel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        resize(parentWidget()->width(), height());
    }
    return false;
}

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

void ProgressBar::setMax(int m) {
    // QProgressBar resets a value outside a new range to "none"; keep it clamped instead.
    const int p = value();
    setRange(std::min(minimum(), m), m);
    setPosition(p);
}

void ProgressBar::setPosition(int p) {
    // QProgressBar repaints a changed value only when it judges the change large enough for its
    // chunks, which a smooth bar's single pixels need not be, and then at once, flushing the bar
    // to the screen on its own before the rest of the window. Here every change is painted, and
    // with the window's next repaint: updates are off while the value is set, and turning them
    // on again asks for the repaint.
    const int clamped = std::clamp(p, minimum(), maximum());
    if (clamped == value()) {
        return;
    }
    setUpdatesEnabled(false);
    setValue(clamped);
    setUpdatesEnabled(true);
}

void ProgressBar::paintEvent(QPaintEvent*) {
    QStyleOptionProgressBar o;
    initStyleOption(&o);
    const qreal ratio = devicePixelRatio();
    const auto same = [&](const Look& l) {
        return l.value == value() && l.minimum == minimum() && l.maximum == maximum() &&
               l.size == size() && l.ratio == ratio && l.state == static_cast<int>(o.state) &&
               l.palette == o.palette.cacheKey();
    };
    auto look = std::find_if(looks_.begin(), looks_.end(), same);
    if (look == looks_.end()) {
        if (looks_.size() >= 8) {
            looks_.erase(looks_.begin());
        }
        QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(palette().color(QPalette::Window));
        QPainter p(&image);
        style()->drawControl(QStyle::CE_ProgressBar, &o, &p, this);
        p.end();
        looks_.push_back({value(), minimum(), maximum(), size(), ratio, static_cast<int>(o.state),
                          o.palette.cacheKey(), image});
        look = looks_.end() - 1;
    }
    QPainter(this).drawImage(0, 0, look->image);
}

RadioGroup::RadioGroup(QWidget* parent, const QString& caption, const QStringList& items)
    : QGroupBox(caption, parent) {
    for (const QString& text : items) {
        buttons_.push_back(new QRadioButton(text, this));
    }
    setItemIndex(0);
}

int RadioGroup::itemIndex() const {
    for (std::size_t k = 0; k < buttons_.size(); ++k) {
        if (buttons_[k]->isChecked()) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

void RadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < static_cast<int>(buttons_.size())) {
        buttons_[static_cast<std::size_t>(index)]->setChecked(true);
    }
}

QString RadioGroup::item(int index) const {
    return button(index)->text();
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    // The items share the height below the caption evenly, one above the other.
    const int top = fontMetrics().height();
    const int n = std::max<int>(1, static_cast<int>(buttons_.size()));
    const int step = (height() - top - 2) / n;
    for (std::size_t k = 0; k < buttons_.size(); ++k) {
        buttons_[k]->setGeometry(8, top + static_cast<int>(k) * step, width() - 12, step);
    }
}

void RadioGroup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int middle = fm.height() / 2;
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(QRect(0, middle, width() - 2, height() - middle - 2));
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(QRect(1, middle + 1, width() - 2, height() - middle - 2));
    const QRect text(8, 0, fm.horizontalAdvance(title()), fm.height());
    p.fillRect(text, palette().window());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, title());
}

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTextInteractionFlags(Qt::NoTextInteraction);
    viewport()->setCursor(Qt::ArrowCursor);
}

void Memo::setLines(const QStringList& lines) {
    setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList Memo::lines() const {
    return toPlainText().split(QLatin1Char('\n'));
}

void Memo::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (onEnter) {
        onEnter(this);
    }
}

} // namespace ui
