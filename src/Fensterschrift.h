// The font all three windows share, also that of the board's digits.
#pragma once

#include <QFont>
#include <QString>

// Arial (Liberation Sans on Linux), bold, 11 pixels: the layout is made for its metrics.
inline QFont Fensterschrift() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(true);
    return f;
}
