#pragma once
// The reads of this process still stepping through a file. A read holds the file's read lock
// until its last row; a write on any connection to that file would wait for that lock, and a
// data set's rows would be read across another's write, so every write first waits for them:
//
//   OpenReads::OfApplication()->add(path, read);  // as a data set opens
//   OpenReads::OfApplication()->finish(path);     // before a write: every read is at its end
//
// The list belongs to the application object; without one there is none, and fetches are read
// whole at once.

#include <QObject>
#include <QString>
#include <utility>
#include <vector>

class BackgroundRead;

class OpenReads : public QObject {
  public:
    explicit OpenReads(QObject* application) : QObject(application) {}
    static OpenReads* OfApplication();

    void add(const QString& path, BackgroundRead* read);
    void remove(const BackgroundRead* read);
    void finish(const QString& path);

  private:
    std::vector<std::pair<QString, BackgroundRead*>> reads_;
};
