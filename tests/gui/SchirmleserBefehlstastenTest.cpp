// A screen reader's command keys: the release of a key whose press went to it never reaches
// it, but for its modifiers; every key it does not keep reaches the widget whole and in order.
#include "platform/Application.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Taste = std::pair<QEvent::Type, int>;

// Stands in for Qt's accessibility bridge: it takes every key event the window system gives
// the application and holds it until the screen reader answers; a key not kept comes back,
// posted to where it was going.
class Bruecke : public QObject {
  public:
    Bruecke() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* ziel, QEvent* e) override {
        if (!e->spontaneous() ||
            (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)) {
            return false;
        }
        const auto* k = static_cast<QKeyEvent*>(e);
        gesehen.emplace_back(k->type(), k->key());
        offen.push_back(
            {ziel, std::make_unique<QKeyEvent>(k->type(), k->key(), k->modifiers(), k->text())});
        return true;
    }

    // The screen reader's answer to the oldest key it was told of.
    void antworte(bool behalten) {
        ASSERT_FALSE(offen.empty()) << "no key to answer";
        Gehalten g = std::move(offen.front());
        offen.pop_front();
        if (!behalten && g.ziel) {
            QCoreApplication::postEvent(g.ziel, g.taste.release());
        }
        QCoreApplication::sendPostedEvents();
    }

    struct Gehalten {
        QPointer<QObject> ziel;
        std::unique_ptr<QKeyEvent> taste;
    };
    std::deque<Gehalten> offen;
    std::vector<Taste> gesehen;
};

class Empfaenger : public QWidget {
  public:
    std::vector<Taste> bekommen;

  protected:
    void keyPressEvent(QKeyEvent* e) override { bekommen.emplace_back(e->type(), e->key()); }
    void keyReleaseEvent(QKeyEvent* e) override { bekommen.emplace_back(e->type(), e->key()); }
};

constexpr auto D = QEvent::KeyPress;
constexpr auto L = QEvent::KeyRelease;

struct Fall {
    const char* name;
    int taste;
    // d: the window system's press, l: its release, k: the screen reader keeps the oldest
    // key it was told of, g: it lets that key go. Without a bridge, only d and l.
    std::string ablauf;
    bool mitBruecke;
    std::vector<QEvent::Type> beimSchirmleser; // what the screen reader is told of, in order
    std::vector<QEvent::Type> beimWidget;      // what the widget gets, in order
};

TEST(SchirmleserTasten, LoslassenGehtAmSchirmleserVorbei) {
    const std::vector<Fall> faelle{
        {"kept, released before the answer", Qt::Key_Slash, "dlk", true, {D}, {}},
        {"kept, answered before the release", Qt::Key_Slash, "dkl", true, {D}, {}},
        {"let go after its release came", Qt::Key_Space, "dlg", true, {D}, {D, L}},
        {"let go before its release", Qt::Key_Space, "dgl", true, {D}, {D, L}},
        {"kept, then pressed again and let go", Qt::Key_Asterisk, "dlkdgl", true, {D, D}, {D, L}},
        {"the screen reader's modifier, kept", Qt::Key_Insert, "dklk", true, {D, L}, {}},
        {"the screen reader's modifier, let go", Qt::Key_Insert, "dglg", true, {D, L}, {D, L}},
        {"without a screen reader", Qt::Key_Space, "dl", false, {}, {D, L}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Empfaenger w;
        w.setFocusPolicy(Qt::StrongFocus);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.setFocus();
        std::unique_ptr<Bruecke> bruecke = f.mitBruecke ? std::make_unique<Bruecke>() : nullptr;
        QWindow* fenster = w.windowHandle();
        const auto k = static_cast<Qt::Key>(f.taste);
        for (const char schritt : f.ablauf) {
            switch (schritt) {
            case 'd':
                QTest::keyPress(fenster, k);
                break;
            case 'l':
                QTest::keyRelease(fenster, k);
                break;
            default:
                bruecke->antworte(schritt == 'k');
            }
        }
        std::vector<QEvent::Type> gesagt;
        if (bruecke) {
            for (const auto& [art, taste] : bruecke->gesehen) {
                EXPECT_EQ(taste, f.taste);
                gesagt.push_back(art);
            }
            EXPECT_TRUE(bruecke->offen.empty()) << "a key still waits for the screen reader";
        }
        EXPECT_EQ(gesagt, f.beimSchirmleser);
        std::vector<QEvent::Type> bekommen;
        for (const auto& [art, taste] : w.bekommen) {
            EXPECT_EQ(taste, f.taste);
            bekommen.push_back(art);
        }
        EXPECT_EQ(bekommen, f.beimWidget);
    }
}

} // namespace
