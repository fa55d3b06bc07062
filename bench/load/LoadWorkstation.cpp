/*
 * Plays one clerk against the database and journals how each write ended. RunWorkstation connects
 * and reads the customers first, then trades ready and go with the driver, so the measured time
 * holds only rounds. A round sends its search, insert, change and delete through one query, one
 * after another, so each step must leave no row pending for the next. Database refusals are caught
 * and journalled inside the step; an exception that escapes a step ends the run with status 1, and
 * the journal is still finished.
 */
#include "load/LoadWorkstation.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <deque>
#include <stdexcept>

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADOQuery.h"
#include "engine/DatabaseError.h"
#include "engine/Databases.h"
#include "engine/Engine.h"
#include "load/LoadJournal.h"

namespace load {

namespace {

// A clerk's latest customers stay a while; older ones are deleted in the order they came.
constexpr std::size_t kOwnRowsKept = 2;

// Whole microseconds, rounded down: 1999 ns gives 1.
std::int64_t MicrosecondsOf(const QElapsedTimer& clock) {
    return clock.nsecsElapsed() / 1000;
}

// Standard output to a pipe is buffered in blocks; without the flush the word would stay here
// while the driver waits for it.
void SayToDriver(const char* word) {
    std::printf("%s\n", word);
    std::fflush(stdout);
}

// Blocks until a line comes. If the input ends first, fgets returns null and the throw ends the
// run instead of starting it unasked.
void WaitForGo() {
    char line[16] = {};
    if (!std::fgets(line, sizeof line, stdin) || std::strncmp(line, "go", 2) != 0) {
        throw std::runtime_error("the driver gave no start");
    }
}

class Workstation {
  public:
    // Keeps references to plan and journal, so both must outlive the object. The seed depends on
    // the number alone (3 gives 23757), so a workstation draws the same shared rows in the same
    // order on every run.
    Workstation(const WorkstationPlan& plan, Databases& databases, JournalWriter& journal)
        : plan_(plan),
          journal_(journal),
          random_(static_cast<quint32>(plan.number) * 7919u),
          connection_(databases) {
        connection_.SetConnectionString(Connections::kReadWrite);
        connection_.SetMode(TConnectMode::cmReadWrite);
        query_.setObjectName("ADOQuery1");
        query_.SetConnection(&connection_);
        query_.SQL().Add(Queries::kAllCustomers);
    }

    void open() { query_.Open(); }

    // A clerk's new search, then the three writes of a round.
    void round(int number) {
        query_.Close();
        query_.Open();
        add(number);
        changeShared(number);
        deleteOldest();
    }

  private:
    QString token(int round) const { return plan_.tag + ':' + QString::number(round); }
    QString field(const char* name) const { return query_.FieldByName(name).AsString(); }

    void add(int round) {
        // Workstation 7 in round 12 adds N07000012; the two digits for the workstation keep the
        // numbers of different workstations apart.
        const QString custNo = QStringLiteral("N%1%2")
                                   .arg(plan_.number, 2, 10, QChar('0'))
                                   .arg(round, 6, 10, QChar('0'));
        query_.Append();
        query_.FieldByName("cust_no").SetAsString(custNo);
        query_.FieldByName("cust_name").SetAsString(token(round));
        QElapsedTimer clock;
        clock.start();
        try {
            query_.Post();
        } catch (const EDatabaseError& e) {
            journal_.time(Timed::Add, MicrosecondsOf(clock));
            journal_.error("add " + custNo + ": " + e.message());
            // Drops the pending row, so that changeShared finds the query free to move and edit.
            query_.Cancel();
            return;
        }
        journal_.time(Timed::Add, MicrosecondsOf(clock));
        journal_.added(custNo, token(round));
        mine_.push_back(custNo);
    }

    // Raises the row's version by one over what this search read, and keeps the token it read
    // in fax: the server takes the change only while the row still holds both.
    void changeShared(int round) {
        // bounded(5) gives 0 to 4, so the rows run from 1 to 5.
        const QString custNo = SharedNumber(
            1 + static_cast<int>(random_.bounded(static_cast<quint32>(plan_.sharedRows))));
        if (!query_.Locate("cust_no", custNo)) {
            journal_.error("the shared row " + custNo + " is not in the search");
            return;
        }
        // Must be read before the edit overwrites tel1. If the row holds w02:7 and version 4, w01
        // in round 9 writes w01:9, version 5, and w02:7 in fax, so each change names the one it
        // replaced.
        const QString read = field("tel1");
        const int version = field("tel2").toInt() + 1;
        query_.Edit();
        query_.FieldByName("tel1").SetAsString(token(round));
        query_.FieldByName("tel2").SetAsString(QString::number(version));
        query_.FieldByName("fax").SetAsString(read);
        QElapsedTimer clock;
        clock.start();
        try {
            query_.Post();
        } catch (const EDatabaseError& e) {
            // Taken first, so the checks below don't count as Post time.
            const std::int64_t took = MicrosecondsOf(clock);
            if (e.message() == QString::fromUtf8(kRowCannotBeLocated)) {
                journal_.time(Timed::Refused, took);
                // A refused Post keeps the row pending with what was typed.
                const bool intact = query_.State() == dsEdit && field("tel1") == token(round) &&
                                    field("tel2").toInt() == version;
                journal_.refused(custNo, version, token(round), intact);
            } else {
                journal_.error("change " + custNo + ": " + e.message());
            }
            // Only after the intact check, since Cancel throws away the typed values that it
            // compares.
            query_.Cancel();
            return;
        }
        journal_.time(Timed::Edit, MicrosecondsOf(clock));
        journal_.changed(custNo, version, token(round), read);
    }

    void deleteOldest() {
        // With every add stored, round 3 is the first to go on: it holds three customers and
        // deletes that of round 1.
        if (mine_.size() <= kOwnRowsKept) {
            return;
        }
        const QString custNo = mine_.front();
        // Taken off the list before the delete, so a customer that fails to go is journalled once
        // and not tried again.
        mine_.pop_front();
        if (!query_.Locate("cust_no", custNo)) {
            journal_.error("its own customer " + custNo + " is not in the search");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        try {
            query_.Delete();
        } catch (const EDatabaseError& e) {
            // Nobody else touches this row: any refusal is a fault.
            journal_.error("delete " + custNo + ": " + e.message());
            return;
        }
        journal_.time(Timed::Delete, MicrosecondsOf(clock));
        journal_.deleted(custNo);
    }

    const WorkstationPlan& plan_;
    JournalWriter& journal_;
    QRandomGenerator random_;
    TADOConnection connection_;
    TADOQuery query_;  // after the connection: closed before it
    // Only customers whose Post succeeded, oldest in front.
    std::deque<QString> mine_;
};

}  // namespace

int RunWorkstation(const WorkstationPlan& plan) {
    // Outside the try, so the handler can still write the error to it.
    JournalWriter journal(plan.journal);
    int status = 0;
    try {
        // As a program starts: the server QUOTE_DATABASE names.
        Databases databases = Databases::Choose();
        Workstation station(plan, databases, journal);
        station.open();  // connected and read before the clock starts
        SayToDriver("ready");
        WaitForGo();
        // A generator of its own, so that pausing doesn't alter which shared rows are drawn.
        QRandomGenerator pauses(static_cast<quint32>(plan.number));
        QElapsedTimer clock;
        clock.start();
        // The time is checked only between rounds; a round begun just before the end runs to its
        // end.
        for (int round = 1; clock.elapsed() < plan.seconds * 1000LL; ++round) {
            station.round(round);
            if (plan.pauseMs > 0) {
                // In microseconds, upper bound excluded: a pauseMs of 20 gives 0 to 19999.
                QThread::usleep(pauses.bounded(static_cast<quint32>(plan.pauseMs) * 1000u));
            }
        }
    } catch (const std::exception& e) {
        journal.error(MessageOf(e));
        status = 1;
    }
    journal.finish();
    SayToDriver("done");
    return status;
}

}  // namespace load
