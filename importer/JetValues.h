#pragma once
// Conversions of the old engine's stored values into what the new file keeps. They work on
// the stored numbers, never on text the library formatted, so neither the user's locale nor
// a two-digit year can alter a value.

#include <QString>
#include <optional>

namespace jetimport {

// A date/time is stored as days since 1899-12-30; the whole part counts days (negative before
// that day), the fractional part is the time of day whatever the sign. Gives "YYYY-MM-DD" at
// midnight, else "YYYY-MM-DD HH:MM:SS" rounded to the second; nothing outside the years
// 100 to 9999 the engine accepts.
std::optional<QString> JetDateText(double storedDays);

// A single-precision number as the decimal the user typed: 0.1f becomes 0.1, not
// 0.100000001490116.
double JetSingleAsDouble(float stored);

// A currency value is a whole number of ten-thousandths.
double JetMoneyAsDouble(qint64 storedTenThousandths);

}  // namespace jetimport
