/*
 * Runs a whole import inside a temporary folder and hands the test its exit status, its two output
 * texts and the files it left. SetUp puts a data.mdb there, but the rows come from the tables
 * given to run, since the source it opens ignores the path. The content of data.mdb only serves to
 * show whether that file was kept, moved or replaced.
 */
#pragma once
// One whole run of the converter on an old database held in memory, in a temporary folder
// whose data.mdb stands for the old file.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "importer/ImportJob.h"
#include "importer/SqliteTarget.h"
#include "importer_fixtures.h"
#include "support/temp_database.h"

namespace importertest {

inline const QByteArray kOldBytes = "bytes of the old engine's file";

using testsupport::FileBytes;
using testsupport::WriteFile;

// The default of -1 never equals the cursor's row count, which starts at 0, so the table reads to
// its end. With 2, two rows are read and the next request throws.
inline FakeTable Customers(std::vector<const char*> numbers, int damagedAfterRow = -1) {
    FakeTable table{"customer", {"cust_no", "cust_name"}, {}, damagedAfterRow};
    for (const char* number : numbers) {
        table.rows.push_back({QString::fromLatin1(number), QStringLiteral("名稱")});
    }
    return table;
}

class JetImportJobTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        WriteFile(oldFile(), kOldBytes);
    }

    // The output is appended to out_ and err_, so a test with several runs still sees the text of
    // the earlier ones unless it clears them.
    int run(
        jetimport::ImportRequest request, std::vector<FakeTable> tables, bool childProcess = false,
        jetimport::StepObserver afterStep = [](const char*) {}) {
        const jetimport::ImportSetup setup{
            .openSource = [tables](const QString&) { return std::make_unique<FakeSource>(tables); },
            .openTarget = jetimport::NewFileTarget(SchemaText()),
            .readInChildProcess = childProcess,
            .afterStep = std::move(afterStep)};
        QTextStream out(&out_);
        QTextStream err(&err_);
        return jetimport::RunImport(request, setup, out, err);
    }

    QString oldFile() const { return folder_.filePath("data.mdb"); }
    QString file(const char* name) const { return folder_.filePath(name); }
    int customerCount(const QString& path) const {
        return QueryRows(path, "SELECT count(*) FROM customer").at(0).at(0).toInt();
    }

    QTemporaryDir folder_;
    QString out_;
    QString err_;
};

}  // namespace importertest
