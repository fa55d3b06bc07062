#pragma once
// What the engine says about one result column, and the field kind the data sets derive
// from its declared type.

#include <QString>
#include <vector>

enum class FieldKind { String, Integer, Float, Date, DateTime };

struct ColumnInfo {
    QString name;          // as the query returns it
    QString declaredType;  // as the table declares it; empty when undeclared
    QString table;         // the table the column comes from; empty for an expression
    QString origin;        // the column's name in that table
    FieldKind kind = FieldKind::String;
    int width = 0;  // characters a text column holds; 0 when unlimited
};

// "VARCHAR(10)" gives String of width 10, "INTEGER" Integer, "REAL" Float, "DATE" Date, ...
// Anything unknown, and no type at all, is unlimited text.
ColumnInfo DescribeColumn(QString name, QString declaredType, QString table, QString origin);

// The one table that every column of a result comes from, or empty (an expression, a join).
QString SingleSourceTable(const std::vector<ColumnInfo>& columns);
