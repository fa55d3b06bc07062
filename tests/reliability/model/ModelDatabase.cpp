#include "model/ModelDatabase.h"

#include <QDir>
#include <QFileInfo>

#include "data/QueryCatalogue.h"
#include "support/DbFile.h"
#include "support/temp_database.h"

namespace model {

namespace {

const char* const kTables[] = {"Quomaster", "QuoDilate"};

// The model test checks logic, not durability: where memory-backed storage exists, the file
// lives there and a commit costs no disk flush.
QString ScratchBase() {
    const QDir shm("/dev/shm");
    return shm.exists() && QFileInfo(shm.path()).isWritable() ? shm.path() : QDir::tempPath();
}

QString Literal(const Cell& cell) {
    return cell ? "'" + *cell + "'" : "NULL";
}

// Quoted, as both engines read a mixed-case name alike.
QString ColumnList(int table) {
    QStringList quoted;
    for (const QString& column : ModelColumns(table == 0 ? Target::Header : Target::Lines)) {
        quoted << '"' + column + '"';
    }
    return quoted.join(", ");
}

// The file takes a row id as _rowid_; the server's stored table takes its row_no only when
// told to override the identity, which then continues after the highest one written.
QString InsertInitialRows(int table, bool onServer) {
    const QString into = onServer ? QStringLiteral(
                                        "quote_rows.\"%1\" (row_no, %2) "
                                        "OVERRIDING SYSTEM VALUE")
                                  : QStringLiteral("\"%1\" (_rowid_, %2)");
    const auto initial = InitialRows();
    QString sql;
    for (const FileRow& row : initial[table]) {
        QStringList values{QString::number(row.rowId)};
        for (const Cell& cell : row.cells) {
            values << Literal(cell);
        }
        sql += QStringLiteral("insert into %1 values (%2);\n")
                   .arg(into.arg(kTables[table], ColumnList(table)), values.join(", "));
    }
    if (onServer) {
        sql += QStringLiteral(
                   "select setval(pg_get_serial_sequence('quote_rows.\"%1\"', "
                   "'row_no'), max(row_no)) from quote_rows.\"%1\";\n")
                   .arg(kTables[table]);
    }
    return sql;
}

}  // namespace

ModelDatabase::ModelDatabase()
    : folder_(ScratchBase() + "/quote-model-XXXXXX"),
      dbPath_(folder_.filePath("data.mdb")),
      server_(testsupport::UseTestServerWhenNamed(false)) {
    if (onServer()) {
        reader_ = std::make_unique<testsupport::ServerReader>(server_.database->socketConnection());
    } else {
        testsupport::RunSqlScript(dbPath_, testsupport::ReadTextFile(QUOTE_SCHEMA_SQL));
    }
    writeInitialRows();
}

ModelDatabase::~ModelDatabase() = default;

QString ModelDatabase::connectionString() const {
    return QString(Connections::kReadWrite)
        .replace("Data Source=data.mdb", "Data Source=" + dbPath_);
}

void ModelDatabase::writeInitialRows() const {
    for (int table = 0; table < 2; ++table) {
        const QString sql = InsertInitialRows(table, onServer());
        onServer() ? server_.database->run(sql) : testsupport::RunSqlScript(dbPath_, sql);
    }
}

// Natural order is the order of the row ids on both engines: the file's _rowid_, the server's
// row_no.
std::array<std::vector<QStringList>, 2> ModelDatabase::storedRows() const {
    std::array<std::vector<QStringList>, 2> rows;
    for (int table = 0; table < 2; ++table) {
        rows[table] = read(onServer() ? QStringLiteral("select row_no, %1 from quote_rows.\"%2\" "
                                                       "order by row_no")
                                            .arg(ColumnList(table), kTables[table])
                                      : QStringLiteral("select _rowid_, %1 from \"%2\" "
                                                       "order by _rowid_")
                                            .arg(ColumnList(table), kTables[table]));
    }
    return rows;
}

std::vector<QStringList> ModelDatabase::read(const QString& sql) const {
    return onServer() ? reader_->rows(sql) : reliability::ReadRows(dbPath_, sql);
}

}  // namespace model
