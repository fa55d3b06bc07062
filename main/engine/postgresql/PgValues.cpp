/*
 * Translates between the server's text values and the program's own, in both directions. For
 * reading, AppendRow opens a row in the store, sends each non-null cell through AppendCell, which
 * picks the packing by type oid, and closes the row; ReturnedRow does the same with a one-row
 * store of its own. For writing, ParameterText turns a Value into the text that BoundTexts binds.
 * Nothing is kept between calls.
 */
#include "engine/postgresql/PgValues.h"

#include <cstdlib>

namespace {

// The server's built-in type oids (pg_type.h), fixed in every release.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

// A varchar(n)'s modifier is n plus the 4 bytes of its length word.
QString WithWidth(const char* type, int modifier) {
    // A modifier of 14 gives "VARCHAR(10)"; a column declared without a length has modifier -1 and
    // gets the bare type name.
    return modifier >= 4 ? QStringLiteral("%1(%2)").arg(QLatin1String(type)).arg(modifier - 4)
                         : QString::fromLatin1(type);
}

// The length counts the two prefix characters, so a text of 6 decodes to 2 bytes and an empty
// bytea, a bare prefix, to none.
QByteArray Unhex(const char* text, int length) {
    // bytea_output 'hex': "\x" then two digits a byte.
    return length >= 2 ? QByteArray::fromHex(QByteArray(text + 2, length - 2)) : QByteArray();
}

}  // namespace

QString DeclaredTypeOf(Oid type, int modifier) {
    switch (type) {
        case kVarchar:
            return WithWidth("VARCHAR", modifier);
        case kBpchar:
            return WithWidth("CHAR", modifier);
        case kText:
            return QStringLiteral("TEXT");
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return QStringLiteral("INTEGER");
        case kBool:
            return QStringLiteral("BIT");
        case kFloat4:
        case kFloat8:
            return QStringLiteral("REAL");
        case kNumeric:
            return QStringLiteral("NUMERIC");
        case kDate:
            return QStringLiteral("DATE");
        case kTimestamp:
        case kTimestampTz:
            return QStringLiteral("DATETIME");
        case kBytea:
            return QStringLiteral("BLOB");
        default:
            return {};
    }
}

// The text must not be null: AppendRow tests for NULL first, since libpq hands back an empty
// string for it.
void AppendCell(RowStore& store, Oid type, const char* text, int length) {
    switch (type) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            store.appendInteger(std::strtoll(text, nullptr, 10));
            return;
        case kBool:
            store.appendInteger(text[0] == 't' ? 1 : 0);
            return;
        case kFloat4:
        case kFloat8:
        case kNumeric:
            // A numeric becomes a double too, so digits beyond a double's precision are rounded.
            // The raw data is read in place, without a copy.
            store.appendReal(QByteArray::fromRawData(text, length).toDouble());
            return;
        case kBytea: {
            const QByteArray bytes = Unhex(text, length);
            store.appendBlob(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            return;
        }
        case kTimestamp: {
            // The programs store a moment at midnight as its date alone ("2026-12-15"): hand
            // it back as the file would.
            const QByteArray midnight = " 00:00:00";
            const QByteArray moment = QByteArray::fromRawData(text, length);
            if (moment.endsWith(midnight)) {
                // "2026-12-15 00:00:00" has 19 characters; less the 9 of the suffix, the 10 of the
                // date are stored. Any other time falls through and is stored whole.
                store.appendText(text, static_cast<std::size_t>(length - midnight.size()));
                return;
            }
            break;
        }
        default:
            break;
    }
    store.appendText(text, static_cast<std::size_t>(length));
}

// The cases are positions in the Value variant, so reordering its alternatives breaks them. A
// missing value gives empty bytes here; BoundTexts binds a null pointer for it, which keeps it
// apart from an empty string.
QByteArray ParameterText(const Value& value) {
    switch (value.index()) {
        case 1:
            return QByteArray::number(static_cast<qlonglong>(std::get<std::int64_t>(value)));
        case 2:
            // Seventeen significant digits bring any finite double back unchanged.
            return QByteArray::number(std::get<double>(value), 'g', 17);
        case 3:
            return std::get<QString>(value).toUtf8();
        case 4:
            return "\\x" + std::get<QByteArray>(value).toHex();
        case 5:
            return std::get<ForeignText>(value).bytes;
        default:
            return {};
    }
}

// Packs a result row from column `first` on; with a number, the row's id is in column 0.
void AppendRow(RowStore& store, const PGresult* result, int row, int first, bool withNumber) {
    store.beginRow(withNumber ? std::strtoll(PQgetvalue(result, row, 0), nullptr, 10) : 0);
    for (int c = first; c < PQnfields(result); ++c) {
        if (PQgetisnull(result, row, c)) {
            store.appendNull();
        } else {
            AppendCell(store, PQftype(result, c), PQgetvalue(result, row, c),
                       PQgetlength(result, row, c));
        }
    }
    store.endRow();
}

// The number and values of the one row a RETURNING row_no, ... statement gave back.
std::pair<std::int64_t, std::vector<Value>> ReturnedRow(const PGresult* result) {
    // One column fewer than the result, because column 0 goes to the row's id.
    RowStore one(PQnfields(result) - 1);
    AppendRow(one, result, 0, 1, true);
    return {one.rowId(0), one.values(0)};
}
