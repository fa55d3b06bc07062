#pragma once
// The customer rows the crash-safety writer posts. Every column of a row is worked out from
// two numbers, the row's number and its version, so a row read back from the file shows at
// once whether it was written whole: a torn write leaves columns of different versions.
//
//   RowTexts({7, 2}) -> cust_no "K7", cust_name "v2", all_name "樣品報價 7/2 ...", ...

#include <QString>
#include <QStringList>
#include <optional>

namespace reliability {

struct RowVersion {
    int number = 0;
    int version = 0;
    bool operator==(const RowVersion&) const = default;
};

// The columns the writer fills, in the order of RowTexts.
const QStringList& WrittenColumns();
QStringList RowTexts(RowVersion row);
// The number and version a complete row was written with; nothing for a torn or foreign row.
std::optional<RowVersion> ParseWholeRow(const QStringList& texts);
// The number of a customer number "K<n>"; nothing for another text.
std::optional<int> NumberOf(const QString& custNo);
QString CustNoOf(int number);

}  // namespace reliability
