#pragma once
// The unfinished files of a run, named so that the next run can tell a killed run's leftovers
// from those of a run still going: "<target>.jetimport-<pid>.<role>", where pid is that of the
// process that made it.

#include <QString>
#include <QStringList>

namespace jetimport {

// A new, empty file beside target, created with the mode any new file gets (0666 less the
// umask); removed with its journal when the object goes, unless release() was called.
class TempFileBeside {
  public:
    TempFileBeside(const QString& target, const QString& role);
    ~TempFileBeside();
    TempFileBeside(const TempFileBeside&) = delete;
    TempFileBeside& operator=(const TempFileBeside&) = delete;

    const QString& path() const { return path_; }
    void release() { released_ = true; }

  private:
    QString path_;
    bool released_ = false;
};

// Removes the unfinished files (and their journals) that runs on target left when they were
// killed: those whose process no longer exists. Returns their names.
QStringList RemoveStaleTempFiles(const QString& target);

}  // namespace jetimport
