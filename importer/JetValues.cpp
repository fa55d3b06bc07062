/*
 * Turns the old engine's stored dates, singles and currency amounts into text or doubles, each by
 * a function that keeps no state; only the date one can refuse its input, by returning nothing.
 */
#include "importer/JetValues.h"

#include <QDate>
#include <charconv>
#include <cmath>

namespace jetimport {

namespace {
constexpr double kFirstDay = -657434.0;  // 0100-01-01
constexpr double kLastDay = 2958465.0;   // 9999-12-31
constexpr qint64 kSecondsPerDay = 86400;

QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
}  // namespace

std::optional<QString> JetDateText(double storedDays) {
    // The limits reach one day past each end because the fraction still belongs to the whole day:
    // -657434.75 is 18:00 on the first day. NaN and huge values stop here, before the cast to an
    // integer.
    if (!std::isfinite(storedDays) || storedDays <= kFirstDay - 1 || storedDays >= kLastDay + 1) {
        return std::nullopt;
    }
    const double wholeDays = std::trunc(storedDays);
    // -1.25 splits into day -1 and 0.25, so it gives 1899-12-29 06:00:00.
    qint64 seconds = std::llround(std::fabs(storedDays - wholeDays) * kSecondsPerDay);
    QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(wholeDays));
    // A time within half a second of midnight rounds up to 86400, which would print as 24:00:00.
    // The carry can reach year 10000, hence the year check after it.
    if (seconds == kSecondsPerDay) {
        date = date.addDays(1);
        seconds = 0;
    }
    if (date.year() < 100 || date.year() > 9999) {
        return std::nullopt;
    }
    QString text = QStringLiteral("%1-%2-%3")
                       .arg(date.year(), 4, 10, QLatin1Char('0'))
                       .arg(TwoDigits(date.month()), TwoDigits(date.day()));
    if (seconds != 0) {
        const int s = static_cast<int>(seconds);
        text += QStringLiteral(" %1:%2:%3")
                    .arg(TwoDigits(s / 3600), TwoDigits(s / 60 % 60), TwoDigits(s % 60));
    }
    return text;
}

double JetSingleAsDouble(float stored) {
    if (!std::isfinite(stored)) {
        return stored;
    }
    // The shortest text that reads back as the same float is the number the user typed.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, stored);
    double value = stored;
    std::from_chars(buffer, written.ptr, value);
    return value;
}

double JetMoneyAsDouble(qint64 storedTenThousandths) {
    return static_cast<double>(storedTenThousandths) / 10000.0;
}

}  // namespace jetimport
