#pragma once
// Customer numbers are "S" and a zero-padded decimal number: S001, S002, ... The next number
// follows the last stored one. All digits after the leading letter are read, so S999 is
// followed by S1000 and S1000 by S1001.

#include <QString>
#include <optional>

// The number after `last`; S001 when there is no last number. Throws EDatabaseError
// "'%s' is not a valid integer value" when the characters after the letter are no number.
QString NextCustomerNumber(const std::optional<QString>& last);
