/*
 * Renders a value of whichever kind as plain text, and throws on a QString with a NUL in it.
 */
#include "engine/Value.h"

#include "engine/DatabaseError.h"

QString ValueToText(const Value& v) {
    // The case numbers are positions in the Value variant, so reordering its alternatives means
    // renumbering here.
    switch (v.index()) {
        case 0:
            return {};
        case 1:
            return QString::number(std::get<std::int64_t>(v));
        case 2:
            // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives 0.3.
            return QString::number(std::get<double>(v), 'g', 15);
        case 3:
            return std::get<QString>(v);
        case 4:
            return QString::fromUtf8(std::get<QByteArray>(v));
        default:
            return QString::fromUtf8(std::get<ForeignText>(v).bytes);
    }
}

void CheckStorable(const Value& v) {
    if (const QString* text = std::get_if<QString>(&v); text && text->contains(QChar(0))) {
        throw EDatabaseError(
            QStringLiteral("A text holds the character NUL (code 0), which the database cannot "
                           "keep: take it out and try again"));
    }
}
