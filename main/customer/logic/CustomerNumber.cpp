/*
 * Works out the next customer number from the last one, falling back to a scan of the stored
 * numbers. The scan's callback runs only when the last number's tail is unreadable.
 */
#include "customer/logic/CustomerNumber.h"

#include <algorithm>

namespace {

// Only plain decimal digits, and few enough that the next number cannot overflow.
bool IsDecimalNumber(const QString& text) {
    if (text.isEmpty() || text.size() > 18) {
        return false;
    }
    for (QChar c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Three is a minimum width, not a limit: 7 gives S007 and 1000 gives S1000.
QString Formatted(qlonglong n) {
    return "S" + QString::number(n).rightJustified(3, '0');
}

}  // namespace

QString NextCustomerNumber(const std::optional<QString>& last,
                           const std::function<QStringList()>& stored) {
    if (!last) {
        return QStringLiteral("S001");
    }
    const QString digits = last->mid(1);
    if (IsDecimalNumber(digits)) {
        return Formatted(digits.toLongLong() + 1);
    }
    // Starting from zero makes the result S001 when no stored number qualifies.
    qlonglong highest = 0;
    for (const QString& number : stored()) {
        if (number.startsWith('S') && IsDecimalNumber(number.mid(1))) {
            highest = std::max(highest, number.mid(1).toLongLong());
        }
    }
    return Formatted(highest + 1);
}
