// The colours all three windows share: the grey background and the dark grey text.
#pragma once

#include <QColor>

inline const QColor Fensterfarbe(200, 200, 200);
inline const QColor Schriftfarbe(80, 80, 80);
