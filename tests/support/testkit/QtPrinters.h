/*
 * GoogleTest finds these overloads by the argument's type, so they stand in the global namespace
 * like the Qt types, and a test only includes the header.
 */
#pragma once
// Lets GoogleTest print Qt texts readably in failure messages.

#include <QRect>
#include <QSize>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << " x " << size.height();
}

inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << "(" << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
}
