#include "support/working_database.h"

namespace testsupport {

WorkingDatabase::WorkingDatabase(bool withSamples) {
    folder_.createDataMdb(withSamples);
    server_ = UseTestServerWhenNamed(withSamples);
}

void WorkingDatabase::run(const QString& sql) const {
    if (onServer()) {
        server_.database->run(sql);
    } else {
        RunSqlScript(folder_.filePath("data.mdb"), sql);
    }
}

QStringList WorkingDatabase::column(const QString& table, const QString& column) const {
    const QString select = "select " + column + " from \"" + table + '"';
    if (onServer()) {
        return server_.database->column(select);  // the server's tables keep the order rows came in
    }
    return ReadColumn(folder_.filePath("data.mdb"), select + " order by _rowid_");
}

}  // namespace testsupport
