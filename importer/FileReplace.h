#pragma once
// Putting a finished file in place. Nothing is ever overwritten but the file being converted,
// and that one is replaced in a single step, so that its name never points at nothing or at a
// half-written file.

#include <QString>

namespace jetimport {

// Renames from to to; throws ImportError when to exists or the rename fails.
void RenameNoReplace(const QString& from, const QString& to);

// Renames from over to in one step.
void ReplaceFile(const QString& from, const QString& to);

// Gives path the first free name of "<path>.jet", "<path>.jet.1", ... as a second name (a hard
// link) and returns it; path keeps its own name. Where the file system has no hard links the
// kept name gets a flushed copy instead.
QString KeepUnderNewName(const QString& path);

// Gives path the permission bits of model and, where this process may (as root, say), its owner
// and group, so that whoever could open the old file can open the new one.
void CopyModeAndOwner(const QString& model, const QString& path);

// Flushes a file, or the folder that lists a renamed file, to the disk.
void SyncFile(const QString& path);
void SyncFolderOf(const QString& path);

}  // namespace jetimport
