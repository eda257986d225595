// The game started natively on Wayland in a weston of its own: its window read back with weston's
// screenshooter against the same game read from the X server, and played with the pointer.
#include "Testausgabe.h"
#include "XServer.h"
#include "Zeiger.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

namespace {

// The main window's inside at start-up, the board's origin and cell pitch in it.
constexpr QSize Zehn{302, 342};
constexpr QPoint Brettursprung{30, 70};
constexpr int Raster = 22;
// The status strip: the new game button, the two counters with their bars and the info button.
constexpr QRect Statusleiste{0, 0, 302, 40};
// Below it: the four arrows round the board.
constexpr QRect Brett{0, 40, 302, 302};
// Where a cell's flag shows its red pennant, from the cell's centre.
constexpr QPoint Wimpel{-1, -3};
// A spot of a cell's ground that no picture or digit paints: its centre less 7 both ways.
constexpr QPoint Grund{-7, -7};
constexpr QRgb Rot = 0xffff0000u; // also the exploded mine's ground
constexpr QRgb VerdecktesQuadrat = 0xff808080u;
// Revealed grounds: squares, octagons in even and in odd board columns.
constexpr QRgb Offen[] = {0xff0000ffu, 0xff5050ffu, 0xff6464ffu};

// The centre of screen cell (s, t) in the window's inside.
QPoint mitte(int s, int t) {
    return Brettursprung + QPoint(s * Raster, t * Raster);
}

QImage ausschnitt(const QImage& bild, QPoint ecke, const QRect& teil) {
    return bild.copy(teil.translated(ecke));
}

// The program started with the given environment, killed at the end of the test.
class Spiel {
  public:
    explicit Spiel(const QProcessEnvironment& umgebung) {
        programm_.setProcessEnvironment(umgebung);
        programm_.setProcessChannelMode(QProcess::ForwardedChannels);
        programm_.start(QStringLiteral(OKTAQUAD_PROGRAMM), {});
        programm_.waitForStarted(xserver::Wartezeit);
    }
    ~Spiel() {
        programm_.kill();
        programm_.waitForFinished(xserver::Wartezeit);
    }
    Spiel(const Spiel&) = delete;
    Spiel& operator=(const Spiel&) = delete;

    bool laeuft() const { return programm_.state() == QProcess::Running; }
    qint64 pid() const { return programm_.processId(); }

  private:
    QProcess programm_;
};

// What the X11 tests read from the X server: the start-up window, steady and with its board
// painted, and the same window after a right click on screen cell (1, 1).
struct X11Bilder {
    QImage anfang;
    QImage mitFlagge;
};

X11Bilder x11Bilder(xserver::Zeiger& zeiger) {
    X11Bilder b;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.remove(QStringLiteral("QT_QPA_PLATFORM"));
    umgebung.remove(QStringLiteral("WAYLAND_DISPLAY"));
    zeiger.bewege(0, 0); // off the window: no button shows the frame of a pointer over it
    zeiger.synchron();
    Spiel spiel(umgebung);
    quint32 f = 0;
    xserver::warteBis([&] {
        QString ausgabe;
        if (xserver::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--pid"), QString::number(spiel.pid())},
                             &ausgabe)) {
            f = ausgabe.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).toUInt();
        }
        return f != 0 || !spiel.laeuft();
    });
    if (f == 0) {
        return b;
    }
    // Steady: the same picture twice running.
    const auto ruhig = [&](QImage& ergebnis, const std::function<bool(const QImage&)>& fertig) {
        QImage vorher;
        xserver::warteBis([&] {
            const QImage jetzt = xserver::bild(f);
            const bool gleich = !jetzt.isNull() && jetzt == vorher && fertig(jetzt);
            vorher = jetzt;
            if (gleich) {
                ergebnis = jetzt.convertToFormat(QImage::Format_RGB32);
            }
            return gleich;
        });
    };
    ruhig(b.anfang, [](const QImage& i) {
        return i.size() == Zehn && i.pixel(mitte(1, 1) + Grund) == VerdecktesQuadrat;
    });
    const QPoint zelle = xserver::innen(f).topLeft() + mitte(1, 1);
    zeiger.bewege(zelle.x(), zelle.y());
    zeiger.druecke(3);
    zeiger.loese(3);
    zeiger.bewege(0, 0);
    zeiger.synchron();
    ruhig(b.mitFlagge,
          [](const QImage& i) { return i.size() == Zehn && i.pixel(mitte(1, 1) + Wimpel) == Rot; });
    return b;
}

// A weston of its own with a private runtime directory, on the headless back end or in a window
// of the X server named by DISPLAY, whose pointer then reaches its clients. --debug lets the
// screenshooter read the screen.
class Weston {
  public:
    static constexpr const char* Sockel = "oktaquad-wayland";

    explicit Weston(const char* hinterland) {
        if (!laufzeit_.isValid() || !QDir(laufzeit_.path()).mkdir(QStringLiteral("bilder"))) {
            fehler_ = QStringLiteral("no temporary directory");
            return;
        }
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit_.path());
        umgebung.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (std::strcmp(hinterland, "x11-backend.so") != 0) {
            umgebung.remove(QStringLiteral("DISPLAY"));
        }
        weston_.setProcessEnvironment(umgebung);
        weston_.setProcessChannelMode(QProcess::MergedChannels);
        weston_.setStandardOutputFile(laufzeit_.filePath(QStringLiteral("weston.log")));
        weston_.start(QStringLiteral("weston"),
                      {QStringLiteral("--backend=%1").arg(QLatin1String(hinterland)),
                       QStringLiteral("--use-pixman"), QStringLiteral("--debug"),
                       QStringLiteral("--no-config"), QStringLiteral("--idle-time=0"),
                       QStringLiteral("--width=1024"), QStringLiteral("--height=768"),
                       QStringLiteral("--socket=%1").arg(QLatin1String(Sockel))});
        if (!weston_.waitForStarted(xserver::Wartezeit)) {
            fehler_ = QStringLiteral("cannot start weston: ") + weston_.errorString();
            return;
        }
        QString grund;
        if (!xserver::warteBis([&] { return !bildschirm(grund).isNull() || !laeuft(); }) ||
            !laeuft()) {
            fehler_ = QStringLiteral("weston showed no screen: ") + grund + QStringLiteral("; ") +
                      protokoll();
        }
    }
    ~Weston() {
        weston_.terminate();
        if (!weston_.waitForFinished(xserver::Wartezeit)) {
            weston_.kill();
            weston_.waitForFinished(xserver::Wartezeit);
        }
    }
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    bool bereit() const { return fehler_.isEmpty(); }
    const QString& fehler() const { return fehler_; }
    bool laeuft() const { return weston_.state() == QProcess::Running; }
    qint64 pid() const { return weston_.processId(); }
    QString protokoll() const {
        QFile f(laufzeit_.filePath(QStringLiteral("weston.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(2000))
                                           : QStringLiteral("no weston log");
    }

    // The environment of a native Wayland client of this compositor, with no X server to fall
    // back on.
    QProcessEnvironment klient() const {
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.remove(QStringLiteral("DISPLAY"));
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit_.path());
        umgebung.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(Sockel));
        return umgebung;
    }

    // The whole screen as the compositor shows it; null (with the reason) if it cannot be read.
    QImage bildschirm(QString& grund) const {
        const QDir bilder(laufzeit_.filePath(QStringLiteral("bilder")));
        QProcess schuss;
        schuss.setProcessEnvironment(klient());
        schuss.setWorkingDirectory(bilder.path());
        schuss.setProcessChannelMode(QProcess::MergedChannels);
        schuss.start(QStringLiteral("weston-screenshooter"), {});
        if (!schuss.waitForFinished(xserver::Wartezeit) ||
            schuss.exitStatus() != QProcess::NormalExit || schuss.exitCode() != 0) {
            grund = QStringLiteral("weston-screenshooter failed: ") + schuss.errorString() +
                    QLatin1Char(' ') + QString::fromLocal8Bit(schuss.readAll()).trimmed();
            return {};
        }
        QImage bild;
        for (const QString& name : bilder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
            bild.load(bilder.filePath(name));
            QFile::remove(bilder.filePath(name));
        }
        if (bild.isNull()) {
            grund = QStringLiteral("weston-screenshooter wrote no picture");
        }
        return bild.convertToFormat(QImage::Format_RGB32);
    }

  private:
    QTemporaryDir laufzeit_;
    QProcess weston_;
    QString fehler_;
};

// Where the window's inside begins on the screen: the one place where `vorbild`'s part `teil`
// shows exactly. The compositor, not the game, chooses where the window goes.
std::optional<QPoint> finde(const QImage& schirm, const QImage& vorbild, const QRect& teil) {
    const auto zeile = [](const QImage& i, int x, int y) {
        return reinterpret_cast<const QRgb*>(i.constScanLine(y)) + x;
    };
    const auto laenge = static_cast<std::size_t>(teil.width()) * sizeof(QRgb);
    std::optional<QPoint> gefunden;
    for (int y = 0; y + teil.bottom() < schirm.height(); ++y) {
        for (int x = 0; x + teil.right() < schirm.width(); ++x) {
            bool gleich = true;
            for (int r = teil.top(); r <= teil.bottom() && gleich; ++r) {
                gleich = std::memcmp(zeile(schirm, x + teil.left(), y + r),
                                     zeile(vorbild, teil.left(), r), laenge) == 0;
            }
            if (gleich) {
                if (gefunden) {
                    return std::nullopt;
                }
                gefunden = QPoint(x, y);
            }
        }
    }
    return gefunden;
}

// Waits until the screen shows `vorbild`'s status strip and board at one place; false with what
// the screen showed instead, the screen kept as a file in the working directory.
::testing::AssertionResult zeigt(const Weston& weston, const QImage& vorbild, QPoint& ecke,
                                 const char* wann) {
    QImage schirm;
    QString grund;
    std::optional<QPoint> ort;
    if (xserver::warteBis([&] {
            schirm = weston.bildschirm(grund);
            ort = schirm.isNull() ? std::nullopt : finde(schirm, vorbild, Brett);
            return ort && ausschnitt(schirm, *ort, Statusleiste) == vorbild.copy(Statusleiste);
        })) {
        ecke = *ort;
        return ::testing::AssertionSuccess();
    }
    const QString datei =
        QDir::current().absoluteFilePath(QStringLiteral("wayland-%1.png").arg(QLatin1String(wann)));
    schirm.save(datei);
    auto fehler = ::testing::AssertionFailure() << wann << ": ";
    if (schirm.isNull()) {
        return fehler << grund.toStdString();
    }
    if (!ort) {
        fehler << "the screen shows the board and its arrows nowhere (or more than once)";
    } else {
        fehler << "the board is at " << ort->x() << ", " << ort->y()
               << ", but the status strip above it differs";
    }
    return fehler << "; the screen: " << datei.toStdString();
}

// The status strip and the board as the X11 tests read them, on the headless back end: what the
// game paints does not depend on the window system. Nothing is sent to the game.
TEST(Wayland, ZeigtStatusleisteUndBrettWieAufX11) {
    xserver::Zeiger zeiger;
    ASSERT_TRUE(zeiger.bereit()) << "no X server with XTest for the X11 picture";
    const X11Bilder x11 = x11Bilder(zeiger);
    ASSERT_EQ(x11.anfang.size(), Zehn) << "the X11 picture of the start-up window";

    Weston weston("headless-backend.so");
    ASSERT_TRUE(weston.bereit()) << weston.fehler().toStdString();
    Spiel spiel(weston.klient());
    QPoint ecke;
    EXPECT_TRUE(zeigt(weston, x11.anfang, ecke, "start-up"));
    EXPECT_TRUE(spiel.laeuft()) << "the game ended";
}

// The pointer of the X server that holds weston's window reaches the game through weston: a right
// click flags a cell, exactly as on X11, and a left press on the board released beyond the
// window's edge reveals the cell the release means on the wrapped board, as on X11: the
// compositor keeps the pointer with the window while a button is down.
TEST(Wayland, FlaggtUndDecktAufMitDemZeiger) {
    xserver::Zeiger zeiger;
    ASSERT_TRUE(zeiger.bereit()) << "no X server with XTest";
    const X11Bilder x11 = x11Bilder(zeiger);
    ASSERT_EQ(x11.anfang.size(), Zehn) << "the X11 picture of the start-up window";
    ASSERT_EQ(x11.mitFlagge.size(), Zehn) << "the X11 picture of the flag";

    Weston weston("x11-backend.so");
    ASSERT_TRUE(weston.bereit()) << weston.fehler().toStdString();
    // weston's output, as a window of the X server (the only one of its class): screen pixels of
    // weston are offset by it.
    QRect schirm;
    xserver::warteBis([&] {
        QString ausgabe;
        if (xserver::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--class"), QStringLiteral("^Weston Compositor$")},
                             &ausgabe)) {
            schirm = xserver::innen(
                ausgabe.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).toUInt());
        }
        return !schirm.isEmpty();
    });
    ASSERT_EQ(schirm.size(), QSize(1024, 768)) << "weston's window in the X server";
    // weston paints the pointer into the screen: it rests in the top panel's corner, off any
    // window.
    const auto parke = [&] {
        zeiger.bewege(schirm.left(), schirm.top());
        zeiger.synchron();
    };
    parke();

    Spiel spiel(weston.klient());
    QPoint ecke;
    ASSERT_TRUE(zeigt(weston, x11.anfang, ecke, "start-up"));
    const auto klicke = [&](QPoint imFenster, int knopf) {
        const QPoint p = schirm.topLeft() + ecke + imFenster;
        zeiger.bewege(p.x(), p.y());
        zeiger.druecke(knopf);
        zeiger.loese(knopf);
        parke();
    };

    klicke(mitte(1, 1), 3);
    QPoint nachher;
    EXPECT_TRUE(zeigt(weston, x11.mitFlagge, nachher, "flag"));
    EXPECT_EQ(nachher, ecke) << "the window moved";

    // A left press on screen cell (1, 3), released 14 pixels left of the window's inside, on
    // screen cell (-2, 3), which is board cell (8, 3); or, without room on that side, a press on
    // (5, 5) released 36 pixels right of it, on screen cell (14, 12), which is board cell (4, 2).
    const bool links = ecke.x() >= 40;
    const QPoint druck = links ? mitte(1, 3) : mitte(5, 5);
    const QPoint los = links ? mitte(-2, 3) : mitte(14, 12);
    const QPoint ziel = links ? mitte(8, 3) : mitte(4, 2);
    ASSERT_FALSE(QRect(QPoint(), Zehn).contains(los));
    const QPoint druckGlobal = schirm.topLeft() + ecke + druck;
    const QPoint losGlobal = schirm.topLeft() + ecke + los;
    ASSERT_TRUE(schirm.contains(losGlobal)) << "the release must lie on weston's screen";
    zeiger.bewege(druckGlobal.x(), druckGlobal.y());
    zeiger.druecke(1);
    zeiger.bewege(losGlobal.x(), losGlobal.y());
    zeiger.loese(1);
    parke();

    QImage bild;
    QString grund;
    const bool aufgedeckt = xserver::warteBis([&] {
        bild = weston.bildschirm(grund);
        if (bild.isNull()) {
            return false;
        }
        const QRgb p = bild.pixel(ecke + ziel + Grund);
        return p == Rot || std::find(std::begin(Offen), std::end(Offen), p) != std::end(Offen);
    });
    if (!aufgedeckt) {
        bild.save(QDir::current().absoluteFilePath(QStringLiteral("wayland-reveal.png")));
    }
    EXPECT_TRUE(aufgedeckt) << "the cell the release beyond the window's edge means stays hidden "
                            << grund.toStdString() << "; the screen: wayland-reveal.png";
    EXPECT_TRUE(spiel.laeuft()) << "the game ended";
}

} // namespace
