// The pictures the windows show: each control and the window icon carry the picture of its
// resource file, read here on a separate path (the program compiles them in).
#include "Unit1.h"

#include <QApplication>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

QImage ausDatei(const char* name) {
    return QImage(QStringLiteral(":/resources/%1.xpm").arg(QLatin1String(name)))
        .convertToFormat(QImage::Format_ARGB32);
}

QImage vomSymbol(const QIcon& symbol, int seite) {
    return symbol.pixmap(seite, seite).toImage().convertToFormat(QImage::Format_ARGB32);
}

struct Bildfall {
    const char* datei;
    std::function<QImage()> gezeigt;
};

TEST(Bilder, JedesSteuerelementZeigtSeinBild) {
    const Bildfall faelle[] = {
        {"arrow_up", [] { return vomSymbol(Form1->sb1->icon(), 28); }},
        {"arrow_left", [] { return vomSymbol(Form1->sb2->icon(), 28); }},
        {"arrow_right", [] { return vomSymbol(Form1->sb3->icon(), 28); }},
        {"arrow_down", [] { return vomSymbol(Form1->sb4->icon(), 28); }},
        {"flag", [] { return Form1->ImageList1.at(0).convertToFormat(QImage::Format_ARGB32); }},
        {"flag_crossed",
         [] { return Form1->ImageList1.at(1).convertToFormat(QImage::Format_ARGB32); }},
        {"mine", [] { return Form1->ImageList1.at(2).convertToFormat(QImage::Format_ARGB32); }},
        {"oktaquad", [] { return vomSymbol(QApplication::windowIcon(), 32); }},
    };
    for (const Bildfall& f : faelle) {
        SCOPED_TRACE(f.datei);
        const QImage erwartet = ausDatei(f.datei);
        ASSERT_FALSE(erwartet.isNull());
        EXPECT_EQ(f.gezeigt(), erwartet);
    }
}

} // namespace
