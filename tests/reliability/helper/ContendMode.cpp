// One of several processes that edit the same rows at once. Each write raises a row's version
// (tel2) by one and stamps it with who wrote it (tel1), from this process's snapshot: either a
// post of the changed row, or (with a replace share) a delete of the row followed by a new row
// under the same number. A snapshot that another process has overtaken must be refused, and the
// refused row must stay as it was: pending with what was typed, or, for a delete, in place.
#include <QRandomGenerator>
#include <QThread>

#include "engine/DatabaseError.h"
#include "engine/Engine.h"
#include "helper/HelperModes.h"

namespace helper {

namespace {

struct Write {
    QString custNo;
    QString version;  // the one this write stores
    QString stamp;
};

QString Field(TADOQuery& query, const char* name) {
    return query.FieldByName(name).AsString();
}

bool PendingRowIntact(TADOQuery& query, const Write& write) {
    return query.State() == dsEdit && Field(query, "tel1") == write.stamp &&
           Field(query, "tel2") == write.version;
}

// A refused delete leaves the row it meant in the snapshot, current and unchanged.
bool UndeletedRowIntact(TADOQuery& query, const Write& write, int rowsBefore) {
    return query.State() == dsBrowse && query.RecordCount() == rowsBefore &&
           Field(query, "cust_no") == write.custNo &&
           Field(query, "tel2").toInt() + 1 == write.version.toInt();
}

void Stamp(TADOQuery& query, const Write& write) {
    query.FieldByName("tel1").SetAsString(write.stamp);
    query.FieldByName("tel2").SetAsString(write.version);
}

void PostChange(TADOQuery& query, const Write& write) {
    query.Edit();
    Stamp(query, write);
    query.Post();
}

// The delete is told as soon as it is done: it stays done whatever becomes of the new row.
void DeleteAndAddAgain(TADOQuery& query, const Write& write) {
    const QString deletedVersion = Field(query, "tel2");
    query.Delete();
    Say(QStringList{"D", write.custNo, deletedVersion}.join(' '));
    query.Append();
    query.FieldByName("cust_no").SetAsString(write.custNo);
    Stamp(query, write);
    query.Post();
}

// The optimistic lock's refusal, telling whether the row stayed as it was; any other error as
// it came.
void ReportRefusal(const QString& message, const QString& custNo, bool intact, const char* what) {
    if (message != QString::fromUtf8(kRowCannotBeLocated)) {
        Say("E " + message);
    } else {
        Say(QStringList{"C", custNo, intact ? "intact" : "broken", what}.join(' '));
    }
}

// Any row of the snapshot, made current.
QString PickRow(TADOQuery& query, QRandomGenerator& random) {
    const int position = random.bounded(query.RecordCount());
    const QString custNo = query.DisplayText(position, query.FieldByName("cust_no").Index());
    query.Locate("cust_no", custNo);
    return custNo;
}

}  // namespace

int RunContend(const QStringList& args) {
    const QString tag = args.value(0);
    const int attempts = args.value(1).toInt();
    const int replacePercent = args.value(2).toInt();
    QRandomGenerator random(qHash(tag));
    CustomerQuery customers = MakeCustomerQuery();
    TADOQuery& query = *customers.query;
    query.Open();
    Say("ready");
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // A clerk's pause between two posts. Without it a writer that takes the lock again the
        // instant it let it go can keep the other process waiting, poll after poll.
        QThread::usleep(random.bounded(15000));
        if (query.RecordCount() == 0) {
            // Fetched while every row was between its delete and its new row.
            query.Close();
            query.Open();
            continue;
        }
        const QString custNo = PickRow(query, random);
        const Write write{custNo, QString::number(Field(query, "tel2").toInt() + 1),
                          QStringLiteral("%1:%2").arg(tag).arg(attempt)};
        const bool replacing = static_cast<int>(random.bounded(100)) < replacePercent;
        const int rowsBefore = query.RecordCount();
        try {
            replacing ? DeleteAndAddAgain(query, write) : PostChange(query, write);
            Say(QStringList{"A", write.custNo, write.version, write.stamp}.join(' '));
        } catch (const EDatabaseError& e) {
            const bool intact = replacing ? UndeletedRowIntact(query, write, rowsBefore)
                                          : PendingRowIntact(query, write);
            ReportRefusal(e.message(), write.custNo, intact, replacing ? "delete" : "post");
            query.Cancel();
            query.Close();  // a new snapshot, as a clerk's next search would fetch
            query.Open();
        }
    }
    Say("done");
    return 0;
}

}  // namespace helper
