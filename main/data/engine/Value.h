#pragma once
// One column value of a row as the engine stores it: no value, a whole number, a real number,
// text or bytes.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

using Value = std::variant<std::monostate, std::int64_t, double, QString, QByteArray>;

inline bool IsNull(const Value& v) {
    return std::holds_alternative<std::monostate>(v);
}

// The value as plain text: empty for no value; numbers in the C locale.
QString ValueToText(const Value& v);
