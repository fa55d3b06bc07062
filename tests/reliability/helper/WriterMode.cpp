// The writer of the crash-safety test: posts, changes and deletes rows through the data layer
// as fast as it can, and reports each write only once Post or Delete has returned.
#include <QRandomGenerator>
#include <map>

#include "helper/HelperModes.h"
#include "support/CrashRows.h"

namespace helper {

namespace {

using reliability::RowVersion;

constexpr std::size_t kSteadyRows = 300;

void FillRow(TADOQuery& query, RowVersion row) {
    const QStringList texts = reliability::RowTexts(row);
    for (int c = 0; c < texts.size(); ++c) {
        query.FieldByName(reliability::WrittenColumns()[c]).SetAsString(texts[c]);
    }
}

// The rows a previous writer left, by number, with their versions.
std::map<int, int> LiveRows(const TADOQuery& query) {
    std::map<int, int> live;
    for (int position = 0; position < query.RecordCount(); ++position) {
        QStringList texts;
        for (const QString& column : reliability::WrittenColumns()) {
            texts << query.DisplayText(position, query.FieldByName(column).Index());
        }
        if (auto row = reliability::ParseWholeRow(texts)) {
            live[row->number] = row->version;
        }
    }
    return live;
}

}  // namespace

int RunWriter(const QStringList& args) {
    QRandomGenerator random(args.value(0).toUInt());
    CustomerQuery customers = MakeCustomerQuery();
    TADOQuery& query = *customers.query;
    query.Open();
    std::map<int, int> live = LiveRows(query);
    int next = live.empty() ? 1 : live.rbegin()->first + 1;
    Say("ready");
    for (;;) {
        // Past a few hundred rows deletes outweigh new rows, so the table stays small however
        // often the writer is restarted and each round costs the same.
        const int dice = random.bounded(100);
        const int newRows = live.size() < kSteadyRows ? 50 : 20;
        const int changes = newRows + 30;
        if (live.empty() || dice < newRows) {
            query.Append();
            FillRow(query, {next, 0});
            query.Post();
            live[next] = 0;
            Say(QStringLiteral("I %1 0").arg(next++));
            continue;
        }
        auto it = std::next(live.begin(), random.bounded(static_cast<int>(live.size())));
        if (!query.Locate("cust_no", reliability::CustNoOf(it->first))) {
            Say("E row K" + QString::number(it->first) + " not found");
            return 1;
        }
        if (dice < changes) {
            query.Edit();
            FillRow(query, {it->first, it->second + 1});
            query.Post();
            Say(QStringLiteral("U %1 %2").arg(it->first).arg(++it->second));
        } else {
            query.Delete();
            Say(QStringLiteral("D %1").arg(it->first));
            live.erase(it);
        }
    }
}

}  // namespace helper
