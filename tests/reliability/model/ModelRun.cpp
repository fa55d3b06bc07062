/*
 * Plays the same operations against the data layer and the reference model, and cuts a failing
 * sequence down by replaying parts of it. RealSystem wires up the data sets and turns each
 * operation into calls on them; RunSideBySide compares outcome, data sets and stored tables after
 * each step and stops at the first difference. Shrink uses RunSideBySide to test its candidates,
 * which works because each run starts from a fresh database, model and set of windows and carries
 * nothing over from the run before.
 */
#include "model/ModelRun.h"

#include <QElapsedTimer>

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADODataSet.h"
#include "data/TADOQuery.h"
#include "data/TDataSource.h"
#include "engine/DatabaseError.h"
#include "engine/Databases.h"
#include "model/ModelDatabase.h"
#include "model/ReferenceModel.h"

namespace model {

namespace {

// The data layer as the quotation window and a second window hold it.
class RealSystem {
  public:
    // Header and lines share window_ and are linked through headerSource_; the second header set
    // reaches the tables over otherWindow_. The object names are those the model puts before its
    // messages, which are compared as text.
    explicit RealSystem(const QString& connection) {
        for (TADOConnection* c : {&window_, &otherWindow_}) {
            c->SetConnectionString(connection);
            c->SetMode(TConnectMode::cmReadWrite);
        }
        header_.setObjectName(DataSetName(Target::Header));
        header_.SetConnection(&window_);
        header_.SetCommandText(Queries::kAllHeaders);
        headerSource_.SetDataSet(&header_);
        lines_.setObjectName(DataSetName(Target::Lines));
        lines_.SetConnection(&window_);
        lines_.SetCommandText(Queries::kAllLines);
        lines_.SetDataSource(&headerSource_);
        lines_.SetMasterFields("Cust_no;Quotation_number");
        other_.setObjectName(DataSetName(Target::OtherHeader));
        other_.SetConnection(&otherWindow_);
        other_.SQL().Add(Queries::kAllHeaders);
    }

    // Gives the outcome in the form of ReferenceModel::Apply: empty on success, the answer of
    // Locate, or the error message. In the returns with a comma the call runs first, and the empty
    // string after it is the result.
    QString Apply(const Op& op) {
        TCustomADODataSet& d = Set(op.target);
        try {
            switch (op.kind) {
                case OpKind::Open:
                    return d.Open(), QString();
                case OpKind::Close:
                    return d.Close(), QString();
                case OpKind::First:
                    return d.First(), QString();
                case OpKind::Prior:
                    return d.Prior(), QString();
                case OpKind::Next:
                    return d.Next(), QString();
                case OpKind::Last:
                    return d.Last(), QString();
                case OpKind::Append:
                    return d.Append(), QString();
                case OpKind::Insert:
                    return d.Insert(), QString();
                case OpKind::Edit:
                    return d.Edit(), QString();
                case OpKind::SetText:
                    d.FieldByName(ModelColumns(op.target)[op.column]).SetAsString(op.text);
                    return {};
                case OpKind::Post:
                    return d.Post(), QString();
                case OpKind::Cancel:
                    return d.Cancel(), QString();
                case OpKind::Delete:
                    return d.Delete(), QString();
                case OpKind::Locate:
                    return d.Locate(ModelColumns(op.target)[op.column], op.text) ? "found"
                                                                                 : "not found";
                case OpKind::Refresh:
                    return d.Refresh(), QString();
                case OpKind::TypeLine:
                    d.Append();
                    d.FieldByName("name_number").SetAsString(op.text);
                    return {};
            }
        } catch (const EDatabaseError& e) {
            return e.message();
        } catch (const std::exception& e) {
            // Other exceptions become an outcome as well, so the step is still compared and the
            // sequence can still be shrunk.
            return QStringLiteral("unexpected exception: %1").arg(e.what());
        }
        return {};
    }

    // Leaves outcome and stored empty; RunSideBySide fills them in, the tables from the database
    // itself rather than from what the data sets show.
    Observation Observe() {
        Observation o;
        for (int t = 0; t < kTargets; ++t) {
            const Target target = static_cast<Target>(t);
            TCustomADODataSet& d = Set(target);
            o.sets[t] = {d.Active(), d.State(), d.RecNo(), d.Modified(), {}};
            for (int position = 0; position < d.RecordCount(); ++position) {
                QStringList row;
                for (const QString& column : ModelColumns(target)) {
                    row << d.DisplayText(position, d.FieldByName(column).Index());
                }
                o.sets[t].rows.push_back(row);
            }
        }
        return o;
    }

  private:
    TCustomADODataSet& Set(Target target) {
        switch (target) {
            case Target::Header:
                return header_;
            case Target::Lines:
                return lines_;
            default:
                return other_;
        }
    }

    // Members are built in this order and destroyed in reverse, so databases_ is there before the
    // connections that are given it, and both connections outlive the data sets that use them.
    Databases databases_ = Databases::Choose();  // one program's: on a server, one session
    TADOConnection window_{databases_};
    TADOConnection otherWindow_{databases_};
    TADODataSet header_;
    TDataSource headerSource_;
    TADODataSet lines_;
    TADOQuery other_;
};

}  // namespace

std::optional<Divergence> RunSideBySide(const std::vector<Op>& ops) {
    // Declared first so that it is destroyed last, after the connections and data sets in real
    // that use its database.
    const ModelDatabase database;
    ReferenceModel reference(database.rules());
    RealSystem real(database.connectionString());
    for (std::size_t step = 0; step < ops.size(); ++step) {
        const QString expectedOutcome = reference.Apply(ops[step]);
        const QString actualOutcome = real.Apply(ops[step]);
        Observation expected = reference.Observe();
        Observation actual = real.Observe();
        actual.stored = database.storedRows();
        expected.outcome = expectedOutcome;
        actual.outcome = actualOutcome;
        if (!(expected == actual)) {
            return Divergence{static_cast<int>(step), Difference(expected, actual)};
        }
    }
    return std::nullopt;
}

// Tries leaving out each run of chunk operations, then halves the chunk: from 8 operations the
// runs are 4, 2 and 1 long. A candidate replaces the sequence only if it diverges too, at whatever
// step and in whatever way, so what is returned still fails if the input did. Time is checked
// between replays, so one under way is finished.
std::vector<Op> Shrink(std::vector<Op> failing, std::chrono::seconds budget) {
    QElapsedTimer clock;
    clock.start();
    const auto timeLeft = [&] { return clock.elapsed() < budget.count() * 1000; };
    for (std::size_t chunk = failing.size() / 2; chunk >= 1 && timeLeft(); chunk /= 2) {
        for (std::size_t start = 0; start < failing.size() && timeLeft();) {
            std::vector<Op> candidate(failing.begin(), failing.begin() + start);
            candidate.insert(candidate.end(),
                             failing.begin() + std::min(start + chunk, failing.size()),
                             failing.end());
            if (std::optional<Divergence> d = RunSideBySide(candidate)) {
                candidate.resize(d->step + 1);  // what follows the divergence is not needed
                failing = std::move(candidate);
            } else {
                // Moves on only when the sequence needs the run left out; after a success the
                // operations that followed it already stand at start.
                start += chunk;
            }
        }
    }
    return failing;
}

}  // namespace model
