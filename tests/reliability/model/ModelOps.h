#pragma once
// The operations of the model-based test: what a clerk's windows do to a quotation header set,
// its linked line set, and a second header set on its own connection (another window). An
// operation is pure data, so any subsequence of a run can be replayed while shrinking.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace model {

enum class Target { Header, Lines, OtherHeader };
constexpr int kTargets = 3;

enum class OpKind {
    Open,
    Close,
    First,
    Prior,
    Next,
    Last,
    Append,
    Insert,
    Edit,
    SetText,
    Post,
    Cancel,
    Delete,
    Locate,
    Refresh,
    TypeLine,  // a new line with a product typed into it, as a clerk types one into the grid
};

struct Op {
    OpKind kind = OpKind::Open;
    Target target = Target::Header;
    int column = 0;  // into the target's ModelColumns (SetText, Locate)
    QString text;    // the text typed or located (SetText, Locate, TypeLine)
};

// The columns the test follows, per table (all other columns stay without a value).
const QStringList& ModelColumns(Target target);
// Which of them link a line to its header: the first two of both tables.
constexpr int kLinkColumns = 2;
bool IsIntegerColumn(Target target, int column);
QString DataSetName(Target target);

std::vector<Op> GenerateOps(std::uint32_t seed, int count);
// The call as a reader would write it: ADODataSetMaster.FieldByName("Cust_no").SetAsString("S1")
QString Describe(const Op& op);

}  // namespace model
