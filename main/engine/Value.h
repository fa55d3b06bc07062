#pragma once
// One column value of a row as the engine stores it: no value, a whole number, a real number,
// text, bytes, or text whose bytes are not UTF-8.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

// Text that another program stored in some other encoding (Big5, say). It is shown as well as
// it decodes and kept byte for byte, so that the row it stands in can still be found, changed
// and deleted: the file is compared with what was read, not with a re-encoding of it.
struct ForeignText {
    QByteArray bytes;
    bool operator==(const ForeignText&) const = default;
};

using Value = std::variant<std::monostate, std::int64_t, double, QString, QByteArray, ForeignText>;

inline bool IsNull(const Value& v) {
    return std::holds_alternative<std::monostate>(v);
}

// The value as plain text: empty for no value; numbers in the C locale.
QString ValueToText(const Value& v);

// Refuses, with a sentence, a text that holds the character NUL: a server would cut it there
// and the file would keep it, so neither is asked to store it. Called before a value is bound.
void CheckStorable(const Value& v);
