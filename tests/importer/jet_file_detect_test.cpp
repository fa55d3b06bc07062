// Telling a database file of the old engine from ours and from anything else.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "engine/JetFileDetect.h"
#include "importer_fixtures.h"
#include "support/temp_database.h"

namespace {

// Returns the path so that a call can stand inside IsJetDatabaseFile(...). The bytes come as a
// QByteArray, which carries its own length and so can hold zero bytes.
QString WriteFile(const QTemporaryDir& folder, const char* name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    testsupport::WriteFile(path, bytes);
    return path;
}

TEST(JetFileDetectTest, RecognisesOnlyTheOldEnginesFiles) {
    QTemporaryDir folder;
    const QString users = importertest::CopyJetFile("users-cp936.mdb", folder.path());
    EXPECT_TRUE(IsJetDatabaseFile(users));
    EXPECT_TRUE(IsJetDatabaseFile(importertest::CopyJetFile("states.mdb", folder.path())));
    QFile jet(users);
    jet.open(QIODevice::ReadOnly);
    // The first 64 bytes of a real file must be enough, so detection may not depend on the file's
    // size or its later pages.
    EXPECT_TRUE(IsJetDatabaseFile(WriteFile(folder, "head.mdb", jet.read(64))));

    const QString ours = folder.filePath("data.mdb");
    testsupport::RunSqlScript(ours, importertest::SchemaText());
    EXPECT_FALSE(IsJetDatabaseFile(ours));
    // Here the engine's name stands at the very start, without the four bytes that precede it in a
    // Jet header.
    EXPECT_FALSE(
        IsJetDatabaseFile(WriteFile(folder, "text.mdb", "Standard Jet DB, said the note\n")));
    // The length 12 must be given, because the literal starts with a zero byte: four leading bytes
    // and the eight letters of "Standard", so the signature breaks off early.
    EXPECT_FALSE(
        IsJetDatabaseFile(WriteFile(folder, "short.mdb", QByteArray("\0\1\0\0Standard", 12))));
    EXPECT_FALSE(IsJetDatabaseFile(WriteFile(folder, "empty.mdb", QByteArray())));
    EXPECT_FALSE(IsJetDatabaseFile(folder.filePath("missing.mdb")));
    EXPECT_FALSE(IsJetDatabaseFile(folder.path()));
}

TEST(JetFileDetectTest, MessageSaysOldFormatAndNamesTheCommand) {
    const QString message = OldFormatMessage("data.mdb");
    EXPECT_TRUE(message.startsWith("data.mdb is a database file in the old format"))
        << message.toStdString();
    EXPECT_TRUE(message.contains("JetImport data.mdb\n"));
    // A path with a space must come out quoted, so that the printed command can be pasted into a
    // shell as it is.
    EXPECT_TRUE(OldFormatMessage("/home/firm a/data.mdb")
                    .contains("JetImport \"/home/firm a/data.mdb\"\n"));
}

}  // namespace
