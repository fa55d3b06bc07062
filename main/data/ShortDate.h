#pragma once
// The user's short date format (the locale's, with the year always written in full), used
// wherever a date is shown or typed as text.

#include <QDate>
#include <QString>

QString ShortDateFormat();
QString ToShortDate(const QDate& date);
QDate FromShortDate(const QString& text);  // invalid when the text is no date
