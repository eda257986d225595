// The controls the forms are built from: flat buttons, labels, a top panel, progress bars,
// radio groups, a read-only text box and an image list.
#pragma once

#include "platform/Canvas.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>

#include <functional>
#include <vector>

class QRadioButton;

namespace ui {

using ClickHandler = std::function<void(QObject* sender)>;

// A flat button that shows its frame only under the pointer and never takes the focus.
class SpeedButton : public QToolButton {
  public:
    explicit SpeedButton(QWidget* parent);
    QString caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    void setGlyph(const QImage& image);
    // Clicks once the event loop is back, where the mouse could still click it; while one such
    // click waits, more are dropped.
    void clickLater();
    ClickHandler onClick;

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    bool clickWaits_ = false;
};

// A label sized to its text.
class Label : public QLabel {
  public:
    explicit Label(QWidget* parent);
    QString caption() const { return text(); }
    void setCaption(const QString& c);
    ClickHandler onClick;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A panel along the top edge of its parent, always as wide as the parent.
class Panel : public QWidget {
  public:
    Panel(QWidget* parent, int height);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A smooth progress bar; the position is clamped into the range, and reading it back gives
// what the bar shows. Every change of position shows as a smooth bar of that position.
//
// It stands on its parent's window colour, and keeps the looks Qt's style last painted: a bar
// goes back and forth between few values, and the style's gradients and rounded corners would
// cost more than the rest of a click.
class ProgressBar : public QProgressBar {
  public:
    explicit ProgressBar(QWidget* parent);
    void setMax(int m);
    void setPosition(int p);
    int position() const { return value(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Look {
        int value, minimum, maximum;
        QSize size;
        qreal ratio;
        int state;
        qint64 palette;
        QImage image;
    };
    std::vector<Look> looks_;
};

// A framed group of exclusive choices in one column, its caption in the frame.
class RadioGroup : public QGroupBox {
  public:
    RadioGroup(QWidget* parent, const QString& caption, const QStringList& items);
    int itemIndex() const;
    void setItemIndex(int index);
    QString item(int index) const;
    QRadioButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // The caption sits in the frame's top line, interrupting it.
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<QRadioButton*> buttons_;
};

// A read-only multi-line text box that wraps at its width.
class Memo : public QPlainTextEdit {
  public:
    explicit Memo(QWidget* parent);
    void setLines(const QStringList& lines);
    QStringList lines() const;
    ClickHandler onEnter;

  protected:
    void focusInEvent(QFocusEvent* event) override;
};

// Masked pictures of one size, every pixel opaque or transparent, drawn onto a canvas by index.
class ImageList {
  public:
    // Kept in the one format the canvas copies from; an XPM's picture comes indexed.
    void add(const QImage& image) {
        images_.push_back(image.convertToFormat(QImage::Format_ARGB32));
    }
    const QImage& at(int index) const { return images_.at(static_cast<std::size_t>(index)); }
    void draw(Canvas& canvas, int x, int y, int index) const { canvas.draw(x, y, at(index)); }

  private:
    std::vector<QImage> images_;
};

} // namespace ui
