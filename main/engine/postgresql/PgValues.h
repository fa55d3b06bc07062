#pragma once
// The server's values in the file's terms: each result column described with the declared
// type the file's schema gives it ("VARCHAR(10)", "REAL", "DATE", "DATETIME", "INTEGER"), and
// each cell packed as the file's engine would hand it back.

#include <libpq-fe.h>

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

#include "engine/RowStore.h"
#include "engine/Value.h"

// The file's name for a server column type (empty for a type the file has no word for).
QString DeclaredTypeOf(Oid type, int modifier);

// Packs one cell of a result (not null) by its column's type.
void AppendCell(RowStore& store, Oid type, const char* text, int length);

// A value as the server reads a text parameter: numbers in full precision, bytes as hex.
QByteArray ParameterText(const Value& value);

// Packs a result row from column `first` on; with a number, the row's id (its row_no) is in
// column 0.
void AppendRow(RowStore& store, const PGresult* result, int row, int first, bool withNumber);
// The id and values of the one row a "RETURNING row_no, ..." statement gave back.
std::pair<std::int64_t, std::vector<Value>> ReturnedRow(const PGresult* result);

// Parameters as the server reads them: text, a missing value as no text at all. No types
// are given: the server takes each parameter's type from where it stands.
struct BoundTexts {
    explicit BoundTexts(const std::vector<Value>& values) {
        texts.reserve(values.size());
        for (const Value& value : values) {
            CheckStorable(value);
            texts.push_back(ParameterText(value));
            pointers.push_back(IsNull(value) ? nullptr : texts.back().constData());
        }
    }
    int count() const { return static_cast<int>(pointers.size()); }
    std::vector<QByteArray> texts;
    std::vector<const char*> pointers;
};
