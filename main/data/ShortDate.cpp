/*
 * Writes and parses dates as text; parsing tries the slashed form first, then ISO, and matches the
 * whole trimmed text.
 */
#include "data/ShortDate.h"

#include <QRegularExpression>

// QDate's own formatting writes digits the same way whatever the default locale is.
QString ToShortDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy/M/d"));
}

QDate FromShortDate(const QString& text) {
    const QRegularExpression slashed(QStringLiteral("^([0-9]{4})/([0-9]{1,2})/([0-9]{1,2})$"));
    const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QString trimmed = text.trimmed();
    QRegularExpressionMatch match = slashed.match(trimmed);
    if (!match.hasMatch()) {
        match = iso.match(trimmed);
    }
    if (!match.hasMatch()) {
        return {};
    }
    // The patterns check only digit counts: "2026/2/30" matches, and QDate makes it an invalid
    // date.
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}
