#pragma once
// Putting a finished file in place without ever overwriting one.

#include <QString>

namespace jetimport {

// A new, empty file beside target ("<target>.new-XXXXXX"); removed with its journal when the
// object goes, unless release() was called.
class TempFileBeside {
  public:
    explicit TempFileBeside(const QString& target);
    ~TempFileBeside();
    TempFileBeside(const TempFileBeside&) = delete;
    TempFileBeside& operator=(const TempFileBeside&) = delete;

    const QString& path() const { return path_; }
    void release() { released_ = true; }

  private:
    QString path_;
    bool released_ = false;
};

// Renames from to to; throws ImportError when to exists or the rename fails.
void RenameNoReplace(const QString& from, const QString& to);

// Renames path to the first free name of "<path>.jet", "<path>.jet.1", ... and returns it.
QString MoveAside(const QString& path);

// Flushes a file, or the folder that lists a renamed file, to the disk.
void SyncFile(const QString& path);
void SyncFolderOf(const QString& path);

}  // namespace jetimport
