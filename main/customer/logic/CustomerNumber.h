#pragma once
// Customer numbers are "S" and a zero-padded decimal number: S001, S002, ... The next number
// follows the last stored one. All digits after the leading letter are read, so S999 is
// followed by S1000 and S1000 by S1001; the letter itself is not read. A last number with no
// digits to read there (empty, or of another form) does not stop the numbering: the next
// number then follows the highest stored S-number.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The number after `last`, the last stored number; S001 when there is none. When the
// characters after the first of `last` are no decimal number, the number after the highest
// S-number among `stored` (asked for only then), or S001 when none is one.
QString NextCustomerNumber(
    const std::optional<QString>& last,
    const std::function<QStringList()>& stored = [] { return QStringList(); });
