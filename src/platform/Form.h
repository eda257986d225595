// A top-level window with a settable client size, centring on its first showing and modal
// showing that returns a modal result.
#pragma once

#include <QRect>
#include <QWidget>

#include <functional>

class QEventLoop;

namespace ui {

enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

class Form : public QWidget {
  public:
    enum class Border { Single, Dialog };

    // Every form but the first one created belongs to the main form (see createForm).
    explicit Form(Border border);

    // Run by createForm once the program's reference designates the new form.
    std::function<void(QObject* sender)> OnCreate;

    // The background and the text colour of the form and of every control on it; its font, the
    // program's choice like the colours, is given with setFont.
    void setColors(const QColor& hintergrund, const QColor& schrift);
    // A shown form keeps its top-left corner unless it would no longer fit the screen's
    // available area (frame included); then it moves the least distance that makes it fit. So
    // does a form shown again, at the place where it was last.
    void setClientWidth(int breite);
    void setClientHeight(int hoehe);
    int clientWidth() const { return width(); }
    int clientHeight() const { return height(); }

    // Shows the form and waits until its modal result is set or it is closed (cancel).
    int showModal();
    void setModalResult(int ergebnis);
    int modalResult() const { return ergebnis_; }
    bool isModalShowing() const { return schleife_ != nullptr; }

    // Sets the active control to none: no control keeps the focus, it moves to the form itself.
    void clearActiveControl();

    void setVisible(bool visible) override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void bleibAufDemBildschirm();
    // Moves the form the least distance that puts it, frame included, on the screen's available
    // area, where it is not already.
    void passeEin();
    // Centres the form, frame included, on the screen, as far as it fits.
    void platziereMittig();

    Border rand_;
    bool gezeigt_ = false;
    int ergebnis_ = mrNone;
    QEventLoop* schleife_ = nullptr;
};

namespace detail {
void formCreated(Form* form);
}

// Creates a form: the reference designates it before its OnCreate handler runs, which may
// rely on that. The first form created is the application's main form, while it exists; later
// forms are owned by it, so the window system keeps them with it, and a click on it (or a
// request to close it) while another form shows modally brings that form back to the front.
template <class T> void createForm(T*& referenz) {
    referenz = new T();
    detail::formCreated(referenz);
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
