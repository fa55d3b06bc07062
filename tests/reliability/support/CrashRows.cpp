/*
 * Turns a row's number and version into its column texts and back, so that a row can be checked
 * against nothing but itself. ParseWholeRow takes the two numbers from the first two columns and
 * has RowTexts build the row again for comparison.
 */
#include "support/CrashRows.h"

namespace reliability {

const QStringList& WrittenColumns() {
    static const QStringList columns = {"cust_no", "cust_name", "all_name", "incaddr",
                                        "linkman", "tel1",      "email"};
    return columns;
}

QString CustNoOf(int number) {
    return QStringLiteral("K%1").arg(number);
}

std::optional<int> NumberOf(const QString& custNo) {
    bool ok = false;
    const int number = custNo.startsWith('K') ? custNo.mid(1).toInt(&ok) : 0;
    return ok ? std::optional(number) : std::nullopt;
}

QStringList RowTexts(RowVersion row) {
    const QString n = QString::number(row.number);
    const QString v = QString::number(row.version);
    // Long enough that a row spans more than one write of the journal's pages.
    return {CustNoOf(row.number),
            "v" + v,
            QStringLiteral("樣品報價 %1/%2 ").arg(n, v).repeated(4),
            QStringLiteral("台北市中山區南京東路 %1 段 %2 號").arg(n, v),
            QStringLiteral("王%1").arg(v),
            n + "-" + v,
            QStringLiteral("k%1.v%2@example.com.tw").arg(n, v)};
}

std::optional<RowVersion> ParseWholeRow(const QStringList& texts) {
    if (texts.size() != WrittenColumns().size() || !texts[1].startsWith('v')) {
        return std::nullopt;
    }
    const std::optional<int> number = NumberOf(texts[0]);
    bool ok = false;
    const int version = texts[1].mid(1).toInt(&ok);
    if (!number || !ok) {
        return std::nullopt;
    }
    const RowVersion row{*number, version};
    // The row {K7, v2} with a tel1 of "7-1" parses as 7 and 2, but RowTexts gives "7-2", so it is
    // refused. A "K07", which toInt also reads as 7, fails the same way.
    return RowTexts(row) == texts ? std::optional(row) : std::nullopt;
}

}  // namespace reliability
