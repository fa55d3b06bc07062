#pragma once
// Test fixtures around real database files in a temporary folder.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/in_folder.h"

namespace testsupport {

// Runs a script of SQL statements on a database file (created when missing).
void RunSqlScript(const QString& dbPath, const QString& sql);
QString ReadTextFile(const QString& path);
// A file's bytes, to compare before and after; "(cannot read)" when there is no such file or it
// cannot be read, so that a missing file never passes for an empty one.
QByteArray FileBytes(const QString& path);
// Writes the bytes as the whole file (created when missing); throws when it cannot.
void WriteFile(const QString& path, const QByteArray& bytes);
// The first column of every row a query returns, as SQLite gives it as text ("" for none).
QStringList ReadColumn(const QString& dbPath, const QString& sql);

// A temporary folder that becomes the current directory for the fixture's lifetime, so that
// "data.mdb" resolves into it. The previous directory comes back on destruction.
class TempWorkDir {
  public:
    TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Creates data.mdb from the shipped schema, optionally with the sample rows.
    QString createDataMdb(bool withSamples = true) const;

  private:
    QTemporaryDir dir_;
    InFolder in_;  // after dir_: leaves the folder before it is removed
};

QString ScreenshotPath(const QString& name);

}  // namespace testsupport
