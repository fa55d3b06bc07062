// One of two processes that edit the same rows at once. Each post raises a row's version
// (tel2) by one and stamps it with who wrote it (tel1), from this process's snapshot; a snapshot
// that the other process has overtaken must be refused, and the refused row must stay pending
// with what was typed.
#include <QRandomGenerator>
#include <QThread>

#include "data/engine/DatabaseError.h"
#include "data/engine/Engine.h"
#include "helper/HelperModes.h"

namespace helper {

namespace {

bool PendingRowIntact(TADOQuery& query, const QString& stamp, const QString& version) {
    return query.State() == dsEdit && query.FieldByName("tel1").AsString() == stamp &&
           query.FieldByName("tel2").AsString() == version;
}

}  // namespace

int RunContend(const QStringList& args) {
    const QString tag = args.value(0);
    const int attempts = args.value(1).toInt();
    QRandomGenerator random(qHash(tag));
    CustomerQuery customers = MakeCustomerQuery();
    TADOQuery& query = *customers.query;
    query.Open();
    Say("ready");
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // A clerk's pause between two posts. Without it a writer that takes the lock again the
        // instant it let it go can keep the other process waiting, poll after poll.
        QThread::usleep(random.bounded(15000));
        const QString custNo = QStringLiteral("C%1").arg(1 + random.bounded(query.RecordCount()));
        query.Locate("cust_no", custNo);
        query.Edit();
        const QString version = QString::number(query.FieldByName("tel2").AsString().toInt() + 1);
        const QString stamp = QStringLiteral("%1:%2").arg(tag).arg(attempt);
        query.FieldByName("tel1").SetAsString(stamp);
        query.FieldByName("tel2").SetAsString(version);
        try {
            query.Post();
            Say(QStringList{"A", custNo, version, stamp}.join(' '));
        } catch (const EDatabaseError& e) {
            if (e.message() != QString::fromUtf8(kRowCannotBeLocated)) {
                Say("E " + e.message());
            } else {
                const bool intact = PendingRowIntact(query, stamp, version);
                Say(QStringList{"C", custNo, intact ? "intact" : "broken"}.join(' '));
            }
            query.Cancel();
            query.Close();  // a new snapshot, as a clerk's next search would fetch
            query.Open();
        }
    }
    Say("done");
    return 0;
}

}  // namespace helper
