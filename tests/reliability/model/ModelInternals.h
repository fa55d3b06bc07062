#pragma once
// What the two halves of the reference model share: the state numbers, the messages the
// database gives, and small helpers over cells.

#include <QString>
#include <QStringList>
#include <optional>

#include "model/ReferenceModel.h"

namespace model::internal {

constexpr int kInactive = 0, kBrowse = 1, kEdit = 2, kInsert = 3;  // as TDataSetState

inline const QString kRowChanged = QStringLiteral(
    "Row cannot be located for updating. Some values may have been changed since it was last "
    "read.");
// A header key that another header holds, as the lines are refused for it; the database's own
// refusal of the header adds its engine's words (EngineRules).
inline QString TakenHeaderKey(const QString& customer, const QString& number) {
    return QStringLiteral(
               "The values '%1', '%2' of columns Cust_no, quotation_number are already used by "
               "another row of table Quomaster")
        .arg(customer, number);
}

struct ModelError {
    QString message;
};

inline QString Text(const Cell& cell) {
    return cell.value_or(QString());
}

inline QStringList Texts(const Cells& cells) {
    QStringList texts;
    for (const Cell& cell : cells) {
        texts << Text(cell);
    }
    return texts;
}

inline Cell C(const char* text) {
    return text ? Cell(QString::fromUtf8(text)) : std::nullopt;
}

// The link values of a row; nothing when one of them is missing.
inline std::optional<QString> LinkKey(const Cells& cells) {
    if (!cells[0] || !cells[1]) {
        return std::nullopt;
    }
    return *cells[0] + '\x1f' + *cells[1];
}

}  // namespace model::internal
