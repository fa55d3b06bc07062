#pragma once
// Recognises a database file written by the old desktop engine, so that Main can tell the
// clerk how to convert it instead of reporting "file is not a database".

#include <QString>

bool IsJetDatabaseFile(const QString& path);
// The message shown when data.mdb is such a file; names the command that converts it.
QString OldFormatMessage(const QString& path);
