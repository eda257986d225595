// Checks an installed tree (a DESTDIR or an unpacked package): its files, icons and cross-links.
#include <QFile>
#include <QImage>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string Kennung = OKTAQUAD_APP_ID;

// The root holding usr/, from the environment of the script that installed or unpacked it.
fs::path baum() {
    const char* wurzel = std::getenv("OKTAQUAD_BAUM");
    return wurzel ? fs::path(wurzel) : fs::path();
}

// Where the program lies below the root: usr/bin as installed, usr/games in the Debian package.
std::string programmVerzeichnis() {
    const char* verzeichnis = std::getenv("OKTAQUAD_PROGRAMMVERZEICHNIS");
    return verzeichnis ? std::string(verzeichnis) : std::string("usr/bin");
}

struct Datei {
    std::string pfad; // below the root
    bool ausfuehrbar;
};

void PrintTo(const Datei& d, std::ostream* os) {
    *os << d.pfad;
}

std::string ikonenPfad(int groesse) {
    const std::string g = std::to_string(groesse);
    return "usr/share/icons/hicolor/" + g + "x" + g + "/apps/" + Kennung + ".png";
}

const std::vector<int> IkonenGroessen{16, 32, 48, 64, 128};

std::vector<Datei> erwarteteDateien() {
    std::vector<Datei> dateien{
        {programmVerzeichnis() + "/oktaquad", true},
        {"usr/share/applications/" + Kennung + ".desktop", false},
        {"usr/share/metainfo/" + Kennung + ".metainfo.xml", false},
        {"usr/share/man/man6/oktaquad.6.gz", false},
        {"usr/share/doc/oktaquad/copyright", false},
        {"usr/share/doc/oktaquad/changelog.Debian.gz", false},
        {"usr/share/lintian/overrides/oktaquad", false},
    };
    for (int g : IkonenGroessen) {
        dateien.push_back({ikonenPfad(g), false});
    }
    return dateien;
}

class Installiert : public testing::TestWithParam<Datei> {};

TEST_P(Installiert, AlsNormaleDateiMitDenRechtenEinesPakets) {
    const fs::path p = baum() / GetParam().pfad;
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(p))) << p;
    EXPECT_GT(fs::file_size(p), 0u);
    const fs::perms erwartet = GetParam().ausfuehrbar ? fs::perms(0755) : fs::perms(0644);
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::mask, erwartet) << p;
}

INSTANTIATE_TEST_SUITE_P(Baum, Installiert, testing::ValuesIn(erwarteteDateien()));

// Nothing else lands: no libraries, headers or test programs of the build.
TEST(Baum, EnthaeltNurDieErwartetenDateien) {
    ASSERT_TRUE(fs::is_directory(baum() / "usr")) << baum();
    std::set<std::string> erwartet;
    for (const Datei& d : erwarteteDateien()) {
        erwartet.insert(d.pfad);
    }
    for (const auto& eintrag : fs::recursive_directory_iterator(baum())) {
        if (!eintrag.is_directory()) {
            const std::string pfad = fs::relative(eintrag.path(), baum()).string();
            EXPECT_TRUE(erwartet.count(pfad)) << "unexpected file " << pfad;
        }
    }
}

// The colour a resampled pixel must have: the mean of the source pixels it covers, each
// weighted by the covered area. Whole multiples cover exactly one source pixel.
QColor flaechenmittel(const QImage& quelle, int groesse, int x, int y) {
    const double schritt = double(quelle.width()) / groesse;
    double summe[3] = {0, 0, 0};
    double flaeche = 0;
    for (int qy = 0; qy < quelle.height(); ++qy) {
        const double hoehe =
            std::min(qy + 1.0, (y + 1) * schritt) - std::max(double(qy), y * schritt);
        if (hoehe <= 0) {
            continue;
        }
        for (int qx = 0; qx < quelle.width(); ++qx) {
            const double breite =
                std::min(qx + 1.0, (x + 1) * schritt) - std::max(double(qx), x * schritt);
            if (breite <= 0) {
                continue;
            }
            const QRgb p = quelle.pixel(qx, qy);
            summe[0] += breite * hoehe * qRed(p);
            summe[1] += breite * hoehe * qGreen(p);
            summe[2] += breite * hoehe * qBlue(p);
            flaeche += breite * hoehe;
        }
    }
    return QColor(int(std::lround(summe[0] / flaeche)), int(std::lround(summe[1] / flaeche)),
                  int(std::lround(summe[2] / flaeche)));
}

class Ikone : public testing::TestWithParam<int> {};

TEST_P(Ikone, IstDasFlaechenmittelDesBildes) {
    const int groesse = GetParam();
    const QImage quelle(QStringLiteral(OKTAQUAD_ICON_SOURCE));
    ASSERT_EQ(quelle.size(), QSize(32, 32));
    const QString pfad = QString::fromStdString((baum() / ikonenPfad(groesse)).string());
    const QImage ikone(pfad, "PNG");
    ASSERT_FALSE(ikone.isNull()) << pfad.toStdString();
    ASSERT_EQ(ikone.size(), QSize(groesse, groesse));
    // Whole multiples are copies of pixels without smoothing; resampled sizes may be off by
    // the rounding of the mean.
    const int toleranz = groesse % 32 == 0 ? 0 : 1;
    int falsch = 0;
    for (int y = 0; y < groesse; ++y) {
        for (int x = 0; x < groesse; ++x) {
            const QRgb ist = ikone.pixel(x, y);
            const QColor soll = flaechenmittel(quelle, groesse, x, y);
            const bool passt = qAlpha(ist) == 255 && std::abs(qRed(ist) - soll.red()) <= toleranz &&
                               std::abs(qGreen(ist) - soll.green()) <= toleranz &&
                               std::abs(qBlue(ist) - soll.blue()) <= toleranz;
            if (!passt && ++falsch <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << ist
                              << ", expected " << soll.rgb();
            }
        }
    }
    EXPECT_EQ(falsch, 0);
}

INSTANTIATE_TEST_SUITE_P(Groessen, Ikone, testing::ValuesIn(IkonenGroessen));

// The keys of a desktop entry's main group.
std::map<std::string, std::string> desktopEintrag(const fs::path& p) {
    std::ifstream datei(p);
    std::map<std::string, std::string> werte;
    std::string zeile;
    bool imEintrag = false;
    while (std::getline(datei, zeile)) {
        if (zeile.starts_with('[')) {
            imEintrag = zeile == "[Desktop Entry]";
        } else if (imEintrag && zeile.find('=') != std::string::npos) {
            const auto gleich = zeile.find('=');
            werte[zeile.substr(0, gleich)] = zeile.substr(gleich + 1);
        }
    }
    return werte;
}

// The desktop entry starts the installed program and shows the installed icon.
TEST(Desktopeintrag, StartetDasProgrammMitDerIkone) {
    auto e = desktopEintrag(baum() / "usr/share/applications" / (Kennung + ".desktop"));
    EXPECT_EQ(e["Type"], "Application");
    EXPECT_EQ(e["Terminal"], "false");
    ASSERT_FALSE(e["Exec"].empty());
    EXPECT_TRUE(fs::is_regular_file(baum() / programmVerzeichnis() / e["Exec"])) << e["Exec"];
    EXPECT_EQ(e["Icon"], Kennung);
    for (int g : IkonenGroessen) {
        EXPECT_TRUE(fs::exists(baum() / ikonenPfad(g))) << g;
    }
    EXPECT_EQ(e["Categories"], "Game;LogicGame;");
    EXPECT_EQ(e["Name"], "Oktaquad");
    // English and German, as the game's interface is German.
    for (const std::string schluessel : {"GenericName", "Comment", "Keywords"}) {
        EXPECT_FALSE(e[schluessel].empty()) << schluessel;
        EXPECT_FALSE(e[schluessel + "[de]"].empty()) << schluessel << "[de]";
    }
}

// The search words are generic: a desktop search finds the game by what it is, a puzzle of mines
// on a torus of octagons and squares. Any other word, a product's name say, must be chosen here
// first.
TEST(Desktopeintrag, SuchwoerterSindGattungsbegriffe) {
    auto e = desktopEintrag(baum() / "usr/share/applications" / (Kennung + ".desktop"));
    const std::map<std::string, std::set<std::string>> erlaubt{
        {"Keywords", {"mines", "mine-clearing", "puzzle", "logic", "torus", "octagon", "square"}},
        {"Keywords[de]",
         {"Minen", "Minensuche", "Puzzle", "Logik", "Torus", "Achteck", "Quadrat"}}};
    for (const auto& [schluessel, woerter] : erlaubt) {
        const std::string liste = e[schluessel];
        ASSERT_FALSE(liste.empty()) << schluessel;
        std::size_t anfang = 0;
        while (anfang < liste.size()) {
            const std::size_t ende = std::min(liste.find(';', anfang), liste.size());
            const std::string wort = liste.substr(anfang, ende - anfang);
            EXPECT_TRUE(wort.empty() || woerter.count(wort) == 1) << schluessel << ": " << wort;
            anfang = ende + 1;
        }
    }
}

// What the metadata file says, by element and by language.
struct Metadaten {
    std::string typ, id, launchable, version, oars;
    std::set<std::string> zusammenfassungen; // languages with a summary, "" for the default
};

Metadaten lies(const fs::path& p) {
    QFile datei(QString::fromStdString(p.string()));
    Metadaten m;
    if (!datei.open(QIODevice::ReadOnly)) {
        return m;
    }
    QXmlStreamReader xml(&datei);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const auto name = xml.name();
        const auto attribute = xml.attributes();
        if (name == u"component") {
            m.typ = attribute.value(QStringLiteral("type")).toString().toStdString();
        } else if (name == u"release") {
            m.version = attribute.value(QStringLiteral("version")).toString().toStdString();
        } else if (name == u"content_rating") {
            m.oars = attribute.value(QStringLiteral("type")).toString().toStdString();
        } else if (name == u"summary") {
            m.zusammenfassungen.insert(
                attribute.value(QStringLiteral("xml:lang")).toString().toStdString());
        } else if (name == u"id") {
            m.id = xml.readElementText().toStdString();
        } else if (name == u"launchable") {
            m.launchable = xml.readElementText().toStdString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return m;
}

// The component names the installed desktop entry and this version.
TEST(Metadaten, NennenDenDesktopeintragUndDieVersion) {
    const Metadaten m = lies(baum() / "usr/share/metainfo" / (Kennung + ".metainfo.xml"));
    EXPECT_EQ(m.typ, "desktop-application");
    EXPECT_EQ(m.id, Kennung);
    ASSERT_FALSE(m.launchable.empty());
    EXPECT_TRUE(fs::is_regular_file(baum() / "usr/share/applications" / m.launchable))
        << m.launchable;
    EXPECT_EQ(m.version, OKTAQUAD_VERSION);
    EXPECT_EQ(m.oars, "oars-1.1");
    EXPECT_EQ(m.zusammenfassungen, (std::set<std::string>{"", "de"}));
}

} // namespace

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    if (baum().empty()) {
        std::fprintf(stderr, "OKTAQUAD_BAUM must name the root of an installed tree\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
