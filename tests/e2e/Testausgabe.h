// How test failure messages print Qt's values: found by argument-dependent lookup, so global.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << '(' << p.x() << ", " << p.y() << ')';
}

inline void PrintTo(const QMargins& m, std::ostream* os) {
    *os << "left " << m.left() << ", top " << m.top() << ", right " << m.right() << ", bottom "
        << m.bottom();
}
