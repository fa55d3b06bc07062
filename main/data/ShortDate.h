#pragma once
// The one date format of the programs, on every machine and under every locale: year in full,
// month and day without leading zeros, slashes ("2026/1/5", as the clerks write them). Dates are
// shown and typed this way; a date typed in ISO form ("2026-01-05") is taken as well.

#include <QDate>
#include <QString>

QString ToShortDate(const QDate& date);
// Reads "2026/1/5", "2026/01/05" or "2026-01-05", with blanks around allowed and nothing else;
// invalid when the text is no date.
QDate FromShortDate(const QString& text);
