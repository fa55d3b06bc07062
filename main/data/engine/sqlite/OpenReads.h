#pragma once
// The fetches of this process still reading a file. A fetch holds the file's read lock until
// its last row; a write on any connection to that file must first have them read to the end,
// for the writer would wait for that lock on the very thread that reads them:
//
//   OpenReads::OfApplication()->add(path, cursor);  // as a data set opens
//   OpenReads::OfApplication()->finish(path);       // before a write: every read ends
//
// The list belongs to the application object; without one there is none, and fetches are read
// whole at once.

#include <QObject>
#include <QString>
#include <utility>
#include <vector>

class SqliteRowCursor;

class OpenReads : public QObject {
  public:
    static OpenReads* OfApplication();

    void add(const QString& path, SqliteRowCursor* cursor);
    void remove(const SqliteRowCursor* cursor);
    void finish(const QString& path);

  private:
    using QObject::QObject;
    std::vector<std::pair<QString, SqliteRowCursor*>> reads_;
};
