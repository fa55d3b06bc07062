#pragma once
// The files this program has open in write-ahead-log mode, by their one name, with the file each
// name stood for when it was opened. A file's log and index go by its name: a second connection
// to another file under the same name (one renamed or copied over it meanwhile) would take the
// first file's log for its own, so such a connection is refused until every connection to the
// first file is closed.
//
//   files.refuseReplaced(key, path);          // before the connection reads anything
//   const LogFiles::Hold hold = files.hold(key, path, identity);   // raises when another
//
// The list is the program's (FileReads.h); only the program's thread touches it.

#include <QString>
#include <map>
#include <memory>

#include "engine/sqlite/FileVersion.h"

class LogFiles {
  public:
    // Keeps the file listed for as long as the hold lives.
    using Hold = std::shared_ptr<void>;
    Hold hold(const QString& key, const QString& path, const FileIdentity& identity);

    // Raises the clerk's sentence when the name stands for another file than the one held.
    void refuseReplaced(const QString& key, const QString& path) const;

  private:
    struct Entry {
        FileIdentity identity;
        int holders = 0;
    };
    std::shared_ptr<std::map<QString, Entry>> files_ = std::make_shared<std::map<QString, Entry>>();
};
