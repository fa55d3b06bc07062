#include "data/ShortDate.h"

#include <QLocale>
#include <QRegularExpression>

QString ShortDateFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains("yyyy")) {
        // A two-digit year would lose the century of every date typed back in.
        format.replace(QRegularExpression("y+"), "yyyy");
    }
    return format;
}

QString ToShortDate(const QDate& date) {
    return QLocale().toString(date, ShortDateFormat());
}

QDate FromShortDate(const QString& text) {
    const QString trimmed = text.trimmed();
    QDate date = QLocale().toDate(trimmed, ShortDateFormat());
    if (!date.isValid()) {
        date = QDate::fromString(trimmed, Qt::ISODate);
    }
    return date;
}
