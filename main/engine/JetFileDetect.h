#pragma once
// Recognises a database file written by the old desktop engine, so that Main can tell the
// clerk how to convert it instead of reporting "file is not a database".

#include <QString>

// True when the file begins with the old engine's header (Jet 3, Jet 4 or its successor).
bool IsJetDatabaseFile(const QString& path);
// The message shown when data.mdb is such a file: it says the file is in the old format and
// names the command that converts it.
QString OldFormatMessage(const QString& path);
