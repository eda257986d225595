// The program under Qt's scale factors below 1, zero or not a number: the whole window painted
// and every control at work, read back from the X server while XTest plays; and under factors
// too large for the screen: one line and status 1.
#include "Testausgabe.h"
#include "XServer.h"
#include "Zeiger.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr QSize Zehn{302, 342};
// Cell (1, 1) of the start-up board and the place its flag's pennant shows, and the right arrow.
constexpr QPoint ErsteZelle{52, 92};
constexpr QPoint Wimpel{-1, -3};
constexpr QPoint RechterPfeil{287, 191};
constexpr QRgb Rot = 0xffff0000u;
constexpr QRgb VerdecktesQuadrat = 0xff808080u;

// A scale variable and its value.
struct Faktor {
    const char* name;
    const char* variable;
    const char* wert;
};

void PrintTo(const Faktor& f, std::ostream* os) {
    *os << f.name;
}

// The environment without any of Qt's scale variables, and with the given one.
QProcessEnvironment umgebungMit(const Faktor* faktor) {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"QT_SCREEN_SCALE_FACTORS", "QT_SCALE_FACTOR", "QT_FONT_DPI"}) {
        umgebung.remove(QString::fromLatin1(v));
    }
    if (faktor) {
        umgebung.insert(QString::fromLatin1(faktor->variable), QString::fromUtf8(faktor->wert));
    }
    return umgebung;
}

// The program started with the given scale factor (none: Qt's own) and its main window.
class Lauf {
  public:
    explicit Lauf(const Faktor* faktor) {
        programm_.setProcessEnvironment(umgebungMit(faktor));
        programm_.setProcessChannelMode(QProcess::ForwardedChannels);
        programm_.start(QStringLiteral(OKTAQUAD_PROGRAMM), {});
    }
    ~Lauf() {
        programm_.kill();
        programm_.waitForFinished(xserver::Wartezeit);
    }
    Lauf(const Lauf&) = delete;
    Lauf& operator=(const Lauf&) = delete;

    // The main window once the X server shows it; 0 if it never does.
    quint32 fenster() {
        xserver::warteBis([&] {
            QString ausgabe;
            if (xserver::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--pid"), QString::number(programm_.processId())},
                                 &ausgabe)) {
                fenster_ = ausgabe.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).toUInt();
            }
            return fenster_ != 0 || programm_.state() == QProcess::NotRunning;
        });
        return fenster_;
    }

  private:
    QProcess programm_;
    quint32 fenster_ = 0;
};

// The start-up window at Qt's own scale, steady and with its board painted.
const QImage& vorbild() {
    static const QImage bild = [] {
        Lauf lauf(nullptr);
        const quint32 f = lauf.fenster();
        QImage vorher;
        QImage jetzt;
        xserver::warteBis([&] {
            vorher = jetzt;
            jetzt = xserver::bild(f);
            return !jetzt.isNull() && jetzt == vorher &&
                   jetzt.pixel(ErsteZelle - QPoint(7, 7)) == VerdecktesQuadrat;
        });
        return jetzt;
    }();
    return bild;
}

class Skalierung : public ::testing::TestWithParam<Faktor> {
  protected:
    void SetUp() override { ASSERT_TRUE(zeiger_.bereit()) << "no XTest extension"; }

    // A click with an X button at a place of the window's client area.
    void klicke(quint32 fenster, QPoint stelle, int knopf) {
        const QPoint p = xserver::innen(fenster).topLeft() + stelle;
        zeiger_.bewege(p.x(), p.y());
        zeiger_.druecke(knopf);
        zeiger_.loese(knopf);
        zeiger_.synchron();
    }

    xserver::Zeiger zeiger_;
};

TEST_P(Skalierung, GanzesFensterGemaltUndJedesBedienelementWirkt) {
    // Off the windows: no button shows the frame of a pointer over it.
    zeiger_.bewege(0, 0);
    zeiger_.synchron();
    const QImage& erwartet = vorbild();
    ASSERT_EQ(erwartet.size(), Zehn) << "the window at Qt's own scale";

    Lauf lauf(&GetParam());
    const quint32 f = lauf.fenster();
    ASSERT_NE(f, 0u) << "the program showed no window";
    // Every pixel of the window as at Qt's own scale: the status strip's texts and bars, the
    // four arrows and the whole board.
    QImage gezeigt;
    EXPECT_TRUE(xserver::warteBis([&] {
        gezeigt = xserver::bild(f);
        return gezeigt == erwartet;
    })) << "the window is "
        << gezeigt.width() << 'x' << gezeigt.height()
        << (gezeigt.size() == Zehn ? ", painted otherwise" : "");
    ASSERT_EQ(xserver::innen(f).size(), Zehn);

    // A flag on the first cell, then the board scrolled one column left: the flag goes round
    // to the last column.
    klicke(f, ErsteZelle, 3);
    EXPECT_TRUE(xserver::warteBis([&] {
        return xserver::bild(f).pixel(ErsteZelle + Wimpel) == Rot;
    })) << "no flag on the first cell";
    klicke(f, RechterPfeil, 1);
    const QPoint letzteZelle = ErsteZelle + QPoint(9 * 22, 0);
    EXPECT_TRUE(xserver::warteBis([&] {
        const QImage b = xserver::bild(f);
        return b.pixel(letzteZelle + Wimpel) == Rot && b.pixel(ErsteZelle + Wimpel) != Rot;
    })) << "the flag did not go round to the last column";
}

INSTANTIATE_TEST_SUITE_P(
    Faktoren, Skalierung,
    ::testing::Values(Faktor{"Halb", "QT_SCALE_FACTOR", "0.5"},
                      Faktor{"DreiViertel", "QT_SCALE_FACTOR", "0.75"},
                      Faktor{"NeunZehntel", "QT_SCALE_FACTOR", "0.9"},
                      // Read as Qt reads it: the newline does not hide the value.
                      Faktor{"HalbMitZeilenende", "QT_SCALE_FACTOR", "0.5\n"},
                      Faktor{"BildschirmHalbMitZeilenende", "QT_SCREEN_SCALE_FACTORS", "0.5\n"},
                      Faktor{"BildschirmNameHalb", "QT_SCREEN_SCALE_FACTORS", "screen=0.5\n"},
                      // Qt would take these and place no window.
                      Faktor{"Null", "QT_SCALE_FACTOR", "0"},
                      Faktor{"Nan", "QT_SCALE_FACTOR", "nan"},
                      Faktor{"NaN", "QT_SCALE_FACTOR", "NaN"},
                      Faktor{"MinusUnendlich", "QT_SCALE_FACTOR", "-inf"},
                      Faktor{"MinusEins", "QT_SCALE_FACTOR", "-1"}),
    [](const ::testing::TestParamInfo<Faktor>& i) { return std::string(i.param.name); });

// Factors at which the start-up window would not fit the screen: one line naming the factor and
// status 1, at once. The free area is the whole 1024 x 768 screen, with and without openbox: 768
// rows hold the window's 342 up to a factor of 2.24. From about 1e7 Qt's pixels overflow and it
// would show no window at all.
struct ZuGrosserFaktor {
    Faktor faktor;
    const char* genannt; // the factor as the line names it
};

void PrintTo(const ZuGrosserFaktor& f, std::ostream* os) {
    *os << f.faktor.name;
}

class ZuGross : public ::testing::TestWithParam<ZuGrosserFaktor> {};

TEST_P(ZuGross, EineZeileMitDemFaktorUndStatusEins) {
    ASSERT_EQ(xserver::bildschirm(), QSize(1024, 768))
        << "the factors are too large for this screen";
    QProcess programm;
    programm.setProcessEnvironment(umgebungMit(&GetParam().faktor));
    programm.start(QStringLiteral(OKTAQUAD_PROGRAMM), {});
    ASSERT_TRUE(programm.waitForStarted(xserver::Wartezeit))
        << programm.errorString().toStdString();
    if (!programm.waitForFinished(xserver::Wartezeit)) {
        programm.kill();
        programm.waitForFinished(xserver::Wartezeit);
        FAIL() << "the program did not end by itself";
    }
    const std::string fehler = programm.readAllStandardError().toStdString();
    EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit) << fehler;
    EXPECT_EQ(programm.exitCode(), 1) << fehler;
    EXPECT_EQ(fehler, "oktaquad: the scale factor " + std::string(GetParam().genannt) +
                          " makes the window larger than the screen: lower QT_SCALE_FACTOR, "
                          "QT_SCREEN_SCALE_FACTORS or QT_FONT_DPI\n");
    EXPECT_EQ(programm.readAllStandardOutput().toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Faktoren, ZuGross,
    ::testing::Values(
        ZuGrosserFaktor{{"Drei", "QT_SCALE_FACTOR", "3"}, "3"},
        ZuGrosserFaktor{{"Hundert", "QT_SCALE_FACTOR", "100"}, "100"},
        ZuGrosserFaktor{{"Tausend", "QT_SCALE_FACTOR", "1e3"}, "1000"},
        ZuGrosserFaktor{{"Zehnmillionen", "QT_SCALE_FACTOR", "1e7"}, "1e+07"},
        ZuGrosserFaktor{{"Groesste", "QT_SCALE_FACTOR", "1e308"}, "1e+308"},
        ZuGrosserFaktor{{"Unendlich", "QT_SCALE_FACTOR", "inf"}, "inf"},
        ZuGrosserFaktor{{"BildschirmGroesste", "QT_SCREEN_SCALE_FACTORS", "1e308"}, "1e+308"},
        ZuGrosserFaktor{{"BildschirmUnendlich", "QT_SCREEN_SCALE_FACTORS", "inf"}, "inf"},
        // 100000 dots per inch against Qt's 96.
        ZuGrosserFaktor{{"Schriftaufloesung", "QT_FONT_DPI", "100000"}, "1041.67"},
        ZuGrosserFaktor{{"Schriftaufloesung1000", "QT_FONT_DPI", "1000"}, "10.4167"}),
    [](const ::testing::TestParamInfo<ZuGrosserFaktor>& i) {
        return std::string(i.param.faktor.name);
    });

} // namespace
