// Top-level windows: the main window and its modal dialogs, centred on their first showing and
// kept on the screen.
#pragma once

#include <QDialog>
#include <QRect>
#include <QWidget>

#include <functional>

namespace ui {

// The main window, a plain top-level window with minimise, maximise and close buttons.
//
// A shown window, main window or dialog, keeps its top-left corner unless it would no longer fit
// the screen's available area (frame included), also when the screen changes beneath it; then
// it moves the least distance that makes it fit. So does a window shown again, at the place
// where it was last.
class Form : public QWidget {
  public:
    Form();

    // Run by createForm once the program's reference designates the new form.
    std::function<void(QObject* sender)> OnCreate;

    // The background and the text colour of the window and of every control on it; its font,
    // the program's choice like the colours, is given with setFont.
    void setColors(const QColor& hintergrund, const QColor& schrift);
    void setClientWidth(int breite);
    void setClientHeight(int hoehe);

    void setVisible(bool visible) override;

  private:
    bool gezeigt_ = false;
};

// A modal dialog of the main window, run with exec(): accept() and reject() close it, and so
// does the title bar's close button, which rejects it. Its title bar carries that button alone.
class Dialog : public QDialog {
  public:
    explicit Dialog(QWidget* hauptfenster);

    // Run by createForm once the program's reference designates the new dialog.
    std::function<void(QObject* sender)> OnCreate;

    void setColors(const QColor& hintergrund, const QColor& schrift);
    // Sets the active control to none: no control keeps the focus, it moves to the dialog.
    void clearActiveControl();

    void setVisible(bool visible) override;

  protected:
    // No key answers the dialog: QDialog would reject it on Escape and press a default
    // button on Enter.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool gezeigt_ = false;
};

// Creates a form or dialog from the arguments (a dialog's main window): the reference designates
// it before its OnCreate handler runs, which may rely on that.
template <class T, class... Argumente> void createForm(T*& referenz, Argumente... argumente) {
    referenz = new T(argumente...);
    if (referenz->OnCreate) {
        referenz->OnCreate(referenz);
    }
}

// Where a window (frame included) has to go to lie within the area: where it is if it fits,
// else moved the least distance that makes it fit; a window larger than the area is aligned
// with the area's left or top edge.
QRect fitInto(const QRect& fenster, const QRect& bereich);

void setLeft(QWidget* w, int left);
void setTop(QWidget* w, int top);

} // namespace ui
