#pragma once
// The reads of this process still stepping through a file. With a rollback journal a read holds
// the file's read lock until its last row; a write on any connection to that file would wait for
// that lock, and a data set's rows would be read across another's write, so every write first
// waits for them (in write-ahead-log mode a read holds no writer back and sees the file as it
// stood when it began, and no write waits):
//
//   reads.add(path, read);  // as a data set opens
//   reads.finish(path);     // before a write: every read is at its end
//
// The list is the program's (FileReads.h); only the program's thread touches it.

#include <QString>
#include <utility>
#include <vector>

class BackgroundRead;

class OpenReads {
  public:
    void add(const QString& path, BackgroundRead* read);
    void remove(const BackgroundRead* read);
    void finish(const QString& path);

  private:
    std::vector<std::pair<QString, BackgroundRead*>> reads_;
};
