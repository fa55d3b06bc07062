#pragma once
// What one workstation of the load benchmark believes it stored, one line per write the data
// layer acknowledged, written to its file before the next step begins; and, at its end, how
// long each of its Posts and Deletes took. The driver reads every journal back and holds it
// against the server's rows.
//
//   A <cust_no> <token>                            a new customer stored under the token
//   E <cust_no> <version> <token> <read-token>     a shared row changed to that version, over
//                                                  the row that held read-token
//   R <cust_no> <version> <token> intact|broken    that change refused as overtaken, and
//                                                  whether the pending row kept what was typed
//   D <cust_no>                                    one of its customers deleted
//   X <message>                                    any other error
//   T <kind> <microseconds>                        one Post or Delete (add, edit, refused, delete)

#include <QFile>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace load {

enum class Timed { Add, Edit, Refused, Delete };
inline constexpr std::array<const char*, 4> kTimedNames{"add", "edit", "refused", "delete"};

// The shared rows every workstation changes: SHR01, SHR02, ...
QString SharedNumber(int row);
inline constexpr const char* kInitialToken = "initial";

class JournalWriter {
  public:
    explicit JournalWriter(const QString& path);  // throws std::runtime_error
    void added(const QString& custNo, const QString& token);
    void changed(const QString& custNo, int version, const QString& token, const QString& read);
    void refused(const QString& custNo, int version, const QString& token, bool intact);
    void deleted(const QString& custNo);
    void error(const QString& message);
    // Kept in memory while the run lasts; written by finish().
    void time(Timed kind, std::int64_t microseconds) { times_.push_back({kind, microseconds}); }
    void finish();

  private:
    void line(const QStringList& words);

    QFile file_;
    std::vector<std::pair<Timed, std::int64_t>> times_;
};

struct Added {
    QString custNo;
    QString token;
};
struct Change {
    QString custNo;
    int version;
    QString token;
    QString read;  // the token of the row it was made over (in a refusal: meant to be)
    bool intact;   // a refusal's pending row kept what was typed
};

struct Journal {
    std::vector<Added> added;
    std::vector<Change> changes;
    std::vector<Change> refusals;
    QStringList deleted;
    QStringList errors;
    std::array<std::vector<std::int64_t>, 4> times;  // by Timed
};

// Reads a journal file into `into`, adding to what it holds; unreadable lines are errors.
void ReadJournal(const QString& path, const QString& tag, Journal& into);

}  // namespace load
