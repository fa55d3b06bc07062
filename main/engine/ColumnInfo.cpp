/*
 * Derives a column's field kind and text width from the words in its declared type, trimmed and
 * upper-cased first. The kind tests run in order and the first match wins. The width is looked for
 * only once the kind is String. SingleSourceTable stands apart and compares the source tables of
 * finished columns.
 */
#include "engine/ColumnInfo.h"

#include <QRegularExpression>

namespace {

FieldKind KindOf(const QString& upperType) {
    // Tested before DATE, because DATETIME starts with DATE too and would lose its time part as a
    // plain Date.
    if (upperType.startsWith("DATETIME") || upperType.startsWith("TIMESTAMP")) {
        return FieldKind::DateTime;
    }
    if (upperType.startsWith("DATE")) {
        return FieldKind::Date;
    }
    if (upperType.contains("INT") || upperType == "COUNTER" || upperType == "BIT") {
        return FieldKind::Integer;
    }
    if (upperType.contains("CHAR") || upperType.contains("TEXT") || upperType.contains("CLOB")) {
        return FieldKind::String;
    }
    static const char* const kReal[] = {"REAL", "FLOA", "DOUB", "NUM", "DEC", "MONEY", "CURRENCY"};
    for (const char* word : kReal) {
        if (upperType.contains(QLatin1String(word))) {
            return FieldKind::Float;
        }
    }
    return FieldKind::String;
}

int WidthOf(const QString& upperType) {
    // Only a CHAR type gives a width: VARCHAR(10) captures 10, while TEXT(10) does not match and
    // gives 0, as does a number too large for an int.
    static const QRegularExpression kWidth(R"(^[A-Z ]*CHAR[A-Z ]*\(\s*(\d+)\s*\))");
    const auto match = kWidth.match(upperType);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace

ColumnInfo DescribeColumn(QString name, QString declaredType, QString table, QString origin) {
    ColumnInfo info{std::move(name), std::move(declaredType), std::move(table), std::move(origin)};
    const QString upper = info.declaredType.trimmed().toUpper();
    info.kind = KindOf(upper);
    info.width = info.kind == FieldKind::String ? WidthOf(upper) : 0;
    return info;
}

QString SingleSourceTable(const std::vector<ColumnInfo>& columns) {
    if (columns.empty()) {
        return {};
    }
    for (const ColumnInfo& c : columns) {
        if (c.table.isEmpty() || c.table != columns.front().table) {
            return {};
        }
    }
    return columns.front().table;
}
