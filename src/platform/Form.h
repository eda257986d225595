// Top-level windows: the main window and its modal dialogs, centred on their first showing and
// kept on the screen.
#pragma once

#include <QDialog>
#include <QRect>

#include <functional>

namespace ui {

// A form without a main window is the main window: a plain window with minimise, maximise and
// close buttons. A form of a main window is its modal dialog, run with exec(): accept() and
// reject() close it, and so does the title bar's close button, which rejects it; its title bar
// carries that button alone. No key answers either: they are worked with the mouse.
//
// The client size is fixed. A form is centred, frame included, on its first showing. A shown
// form keeps its top-left corner unless it would no longer fit the screen's available area
// (frame included), also when the screen changes beneath it; then it moves the least distance
// that makes it fit. So does a form shown again, at the place where it was last.
class Form : public QDialog {
  public:
    explicit Form(QWidget* mainWindow = nullptr);

    // Run by createForm once the program's reference designates the new form.
    std::function<void(QObject* sender)> OnCreate;

    // The background and the text colour of the form and of every control on it; its font, the
    // program's choice like the colours, is given with setFont.
    void setColors(const QColor& background, const QColor& text);
    void setClientWidth(int width);
    void setClientHeight(int height);
    // Sets the active control to none: no control keeps the focus, it moves to the form.
    void clearActiveControl();

    void setVisible(bool visible) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool shown_ = false;
};

// Creates a form from the arguments (a dialog's main window): the reference designates it before
// its OnCreate handler runs, which may rely on that.
template <class T, class... Args> void createForm(T*& reference, Args... args) {
    reference = new T(args...);
    if (reference->OnCreate) {
        reference->OnCreate(reference);
    }
}

// Where a window (frame included) has to go to lie within the area: where it is if it fits,
// else moved the least distance that makes it fit; a window larger than the area is aligned
// with the area's left or top edge.
QRect fitInto(const QRect& window, const QRect& area);

void setLeft(QWidget* w, int left);
void setTop(QWidget* w, int top);

} // namespace ui
