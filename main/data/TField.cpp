/*
 * Turns stored values into the text a user sees and typed text back into values, choosing the
 * conversion by the column's kind. A field keeps no value of its own: AsString fetches the data
 * set's current one and passes it through TextOf. SetAsString goes the other way through ValueOf,
 * which throws on bad text before the data set is told anything, so a refused text changes
 * nothing.
 */
#include "data/TField.h"

#include <QDateTime>
#include <cmath>

#include "data/ShortDate.h"
#include "data/TCustomADODataSet.h"
#include "engine/DatabaseError.h"

namespace {

// Dates are stored as ISO text: "2026-12-15", or "2026-12-15 14:30:00" with a time.
const QString kStoredDate = QStringLiteral("yyyy-MM-dd");
const QString kStoredDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The full form is tried first, then the date alone. Cutting at 19 characters drops a fraction of
// a second: "2026-12-15 14:30:00.250" reads as 14:30:00. A time of midnight is not shown, in line
// with DateValue, which stores such a moment as a bare date.
QString DateText(const QString& stored, bool withTime) {
    const QDateTime moment = QDateTime::fromString(stored.left(19), kStoredDateTime);
    if (moment.isValid()) {
        const bool showTime = withTime && moment.time() != QTime(0, 0);
        return ToShortDate(moment.date()) + (showTime ? moment.time().toString(" H:mm:ss") : "");
    }
    const QDate date = QDate::fromString(stored.left(10), kStoredDate);
    return date.isValid() ? ToShortDate(date) : stored;  // text of someone else's: as it is
}

[[noreturn]] void NotValid(const QString& text, const char* what) {
    throw EDatabaseError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

// Only with a time wanted is the trimmed text split, at its first blank; with no blank the time
// stays midnight. Seconds may be left out: "14:30" fails the first time format and is read by the
// second as 14:30:00.
Value DateValue(const QString& text, bool withTime) {
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(' ');
    const QDate date = FromShortDate(withTime && blank > 0 ? trimmed.left(blank) : trimmed);
    QTime time(0, 0);
    if (withTime && blank > 0) {
        time = QTime::fromString(trimmed.mid(blank + 1).trimmed(), "H:mm:ss");
        if (!time.isValid()) {
            time = QTime::fromString(trimmed.mid(blank + 1).trimmed(), "H:mm");
        }
    }
    if (!date.isValid() || !time.isValid()) {
        NotValid(text, withTime ? "date and time" : "date");
    }
    return withTime && time != QTime(0, 0) ? QDateTime(date, time).toString(kStoredDateTime)
                                           : date.toString(kStoredDate);
}

}  // namespace

int TField::DisplayWidth() const {
    switch (column_.kind) {
        case FieldKind::String:
            return column_.width > 0 ? column_.width : 20;
        case FieldKind::DateTime:
            return 18;
        default:
            return 10;
    }
}

QString TField::TextOf(const Value& value) const {
    const bool isText = std::holds_alternative<QString>(value);
    if (isText && column_.kind == FieldKind::Date) {
        return DateText(std::get<QString>(value), false);
    }
    if (isText && column_.kind == FieldKind::DateTime) {
        return DateText(std::get<QString>(value), true);
    }
    return ValueToText(value);
}

// Empty text means no value for every kind, text columns included. Blanks are not empty: "  " is
// refused by an integer column, but kept as typed by a text column.
Value TField::ValueOf(const QString& text) const {
    if (text.isEmpty()) {
        return {};
    }
    bool ok = false;
    switch (column_.kind) {
        case FieldKind::Integer: {
            const qlonglong number = text.trimmed().toLongLong(&ok);
            if (!ok) {
                NotValid(text, "integer value");
            }
            return static_cast<std::int64_t>(number);
        }
        case FieldKind::Float: {
            // "nan" and "inf" read as numbers, but no column can hold them: the file would
            // keep NULL or infinity in place of what was typed.
            const double number = text.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(number)) {
                NotValid(text, "floating point value");
            }
            return number;
        }
        case FieldKind::Date:
            return DateValue(text, false);
        case FieldKind::DateTime:
            return DateValue(text, true);
        case FieldKind::String:
            break;
    }
    // The length counts UTF-16 units, so a character outside the basic plane, such as an emoji,
    // takes two of the width.
    if (column_.width > 0 && text.size() > column_.width) {
        throw EDatabaseError(QStringLiteral("'%1' is too long for field '%2': it holds at most %3 "
                                            "characters")
                                 .arg(text, column_.name)
                                 .arg(column_.width));
    }
    return text;
}

QString TField::AsString() const {
    return TextOf(dataSet_->CurrentValue(index_));
}

void TField::SetAsString(const QString& text) {
    // Comparing the shown texts also protects what they leave out: a Date column holding
    // "2026-12-15 14:30:00" shows only the day, and writing that same day back keeps the stored
    // time.
    if (text == AsString()) {
        return;  // the text it shows already: no change ("12" into 12.0, "" into no value)
    }
    dataSet_->SetFieldValue(*this, ValueOf(text));
}

// Judges one character without its place, so "1-2" passes here for an integer and is refused later
// by ValueOf.
bool TField::IsValidChar(QChar c) const {
    switch (column_.kind) {
        case FieldKind::Integer:
            return c.isDigit() || c == '+' || c == '-';
        case FieldKind::Float:
            return c.isDigit() || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
        default:
            return true;
    }
}
