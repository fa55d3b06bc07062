#pragma once
// A table or column name as SQL writes it, in double quotes (one inside doubled), the same on
// the file and on the server: "Cust_no", "a""b".

#include <QString>

inline QString QuotedName(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}
