#include "customer/logic/CustomerNumber.h"

#include "data/engine/DatabaseError.h"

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

}  // namespace

QString NextCustomerNumber(const std::optional<QString>& last) {
    if (!last) {
        return QStringLiteral("S001");
    }
    const QString digits = last->mid(1);
    if (!IsDecimalNumber(digits)) {
        throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
    }
    const qlonglong next = digits.toLongLong() + 1;
    return "S" + QString::number(next).rightJustified(3, '0');
}
