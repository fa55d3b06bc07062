/*
 * Makes random but repeatable sequences of operations and turns a single operation into readable
 * text. GenerateOps draws a kind by weight, then a window, then a column and text where the kind
 * needs them, all from one generator started with the seed, so the same seed and count give the
 * same sequence. The column lists also fix the meaning of Op::column: the generator picks an index
 * into them, and Describe and the code that carries an operation out look the name up again.
 */
#include "model/ModelOps.h"

#include <QRandomGenerator>
#include <array>

namespace model {

namespace {

// Cust_no and quotation_number must stay first in both lists: kLinkColumns and the model's LinkKey
// take the link values from cells 0 and 1, and the initial rows give their cells in this order.
const QStringList kHeaderColumns = {"Cust_no", "quotation_number", "pay_mode"};
const QStringList kLineColumns = {"Cust_no", "quotation_number", "serial_number", "name_number",
                                  "standard"};

// Few values per column, so that rows collide on keys and link values often; "" clears a
// value and "x" is no number.
QStringList Texts(Target target, int column) {
    const QString& name = ModelColumns(target)[column];
    if (name == "Cust_no") {
        return {"S1", "S2", ""};
    }
    if (name == "quotation_number") {
        return {"Q1", "Q2", ""};
    }
    if (name == "pay_mode") {
        return {"現金", "支票", ""};
    }
    if (name == "serial_number") {
        return {"1", "2", "x", ""};
    }
    if (name == "name_number") {
        return {"彩盒", "外箱", ""};
    }
    return {"A", "B"};
}

struct Weighted {
    OpKind kind;
    int weight;
};
// Relative shares, not percentages: they add up to 98, so SetText comes up in 20 of 98 draws on
// average.
constexpr std::array kWeights = {
    Weighted{OpKind::Open, 8},     Weighted{OpKind::Close, 3},  Weighted{OpKind::First, 3},
    Weighted{OpKind::Prior, 4},    Weighted{OpKind::Next, 5},   Weighted{OpKind::Last, 3},
    Weighted{OpKind::Append, 6},   Weighted{OpKind::Insert, 4}, Weighted{OpKind::Edit, 12},
    Weighted{OpKind::SetText, 20}, Weighted{OpKind::Post, 8},   Weighted{OpKind::Cancel, 4},
    Weighted{OpKind::Delete, 4},   Weighted{OpKind::Locate, 5}, Weighted{OpKind::Refresh, 3},
    Weighted{OpKind::TypeLine, 6},
};

// Walks the weights until the dice is used up: 0 to 7 gives Open, while 10 leaves 2 after Open and
// -1 after Close, so Close is picked.
OpKind PickKind(QRandomGenerator& random) {
    int total = 0;
    for (const Weighted& w : kWeights) {
        total += w.weight;
    }
    int dice = random.bounded(total);
    for (const Weighted& w : kWeights) {
        if ((dice -= w.weight) < 0) {
            return w.kind;
        }
    }
    return OpKind::Open;
}

// The names stand in the order of OpKind, whose value is the index; a new kind needs its name at
// the same place.
const char* KindName(OpKind kind) {
    static const char* const kNames[] = {"Open",   "Close",  "First",   "Prior",   "Next", "Last",
                                         "Append", "Insert", "Edit",    "SetText", "Post", "Cancel",
                                         "Delete", "Locate", "Refresh", "TypeLine"};
    return kNames[static_cast<int>(kind)];
}

}  // namespace

const QStringList& ModelColumns(Target target) {
    return target == Target::Lines ? kLineColumns : kHeaderColumns;
}

bool IsIntegerColumn(Target target, int column) {
    return ModelColumns(target)[column] == "serial_number";
}

QString DataSetName(Target target) {
    switch (target) {
        case Target::Header:
            return "ADODataSetMaster";
        case Target::Lines:
            return "ADODataSetDilate";
        default:
            return "ADOQuery1";
    }
}

std::vector<Op> GenerateOps(std::uint32_t seed, int count) {
    QRandomGenerator random(seed);
    std::vector<Op> ops;
    for (int i = 0; i < count; ++i) {
        Op op;
        // The order of the draws is part of what a seed means: one more or one fewer changes what
        // is drawn after it.
        op.kind = PickKind(random);
        // The other window is used less, so the linked pair gets most of the steps.
        const int dice = random.bounded(10);
        op.target = dice < 4 ? Target::Header : dice < 8 ? Target::Lines : Target::OtherHeader;
        if (op.kind == OpKind::TypeLine) {
            op.target = Target::Lines;
            op.text = random.bounded(2) ? "彩盒" : "外箱";
        }
        if (op.kind == OpKind::SetText || op.kind == OpKind::Locate) {
            // Line rows get their link values from the header; they are typed only elsewhere.
            const int first = op.target == Target::Lines && op.kind == OpKind::SetText ? 2 : 0;
            // For SetText on the lines this is 2 plus 0 to 2: serial_number, name_number or
            // standard.
            op.column = first + random.bounded(ModelColumns(op.target).size() - first);
            const QStringList texts = Texts(op.target, op.column);
            op.text = texts[random.bounded(texts.size())];
        }
        ops.push_back(op);
    }
    return ops;
}

QString Describe(const Op& op) {
    const QString set = DataSetName(op.target);
    const QString column = ModelColumns(op.target).value(op.column);
    switch (op.kind) {
        case OpKind::SetText:
            return QStringLiteral("%1.FieldByName(\"%2\").SetAsString(\"%3\")")
                .arg(set, column, op.text);
        case OpKind::Locate:
            return QStringLiteral("%1.Locate(\"%2\", \"%3\")").arg(set, column, op.text);
        case OpKind::TypeLine:
            return QStringLiteral(
                       "%1.Append(); %1.FieldByName(\"name_number\").SetAsString(\"%2\")")
                .arg(set, op.text);
        default:
            return set + "." + KindName(op.kind) + "()";
    }
}

}  // namespace model
