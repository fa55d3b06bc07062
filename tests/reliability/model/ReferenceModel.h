#pragma once
// A small reference model of the data sets, written from the rules a clerk's windows rely on
// and nothing else: a snapshot of rows per data set, one current row, a state, a pending row;
// a line set that shows only the lines of the header's current row; a file that refuses a
// duplicate header key and a write whose row changed since it was fetched. Lines typed for a
// header being entered or edited are held unwritten and shown under it whatever its key; they
// are written with it, before it, in one transaction, or dropped with it. The model-based
// test runs the same operations here and on the data layer and compares what both show.
// "The file" below is whichever database holds the rows, the file or the server: to the clerk
// they are the same, and what differs underneath is told to the model in EngineRules.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/ModelOps.h"
#include "model/Observation.h"

namespace model {

using Cell = std::optional<QString>;  // nothing: no value
using Cells = std::vector<Cell>;

struct FileRow {
    std::int64_t rowId;
    Cells cells;
};

// The rows both tables start with.
std::array<std::vector<FileRow>, 2> InitialRows();

// How the database numbers a new row. The clerk sees no row id; the stored rows show them.
enum class RowNumbering {
    // The file: one past the highest id stored now, so the id of a deleted last row comes back.
    AfterHighestStored,
    // The server: an identity that hands each number out once, also to an insert the table
    // then refuses (its sequence does not roll back), so no number ever comes back.
    NeverReused,
};

// What the model must know of the engine under the data sets: how it numbers rows, and the
// engine's own words after our sentence when the unique header key refuses a row.
struct EngineRules {
    RowNumbering numbering;
    QString duplicateHeaderWords;
};
EngineRules FileEngineRules();
EngineRules ServerEngineRules();

class ReferenceModel {
  public:
    explicit ReferenceModel(EngineRules rules);
    QString Apply(const Op& op);  // the outcome
    Observation Observe() const;

  private:
    struct SnapRow {
        int id;  // identity within the model; row ids can come back after a delete
        std::int64_t rowId;
        Cells cells;
        bool held = false;        // a line typed for the pending header, not written
        std::vector<bool> given;  // of a held line: the columns given a value
    };
    struct Pending {
        Cells values;
        Cells original;
        std::vector<bool> given;
        bool modified = false;
        bool isNew = false;
        bool appended = false;
        bool linked = false;  // a new line begun under the header's current row
    };
    struct DataSet {
        Target target = Target::Header;
        int table = 0;  // 0 headers, 1 lines
        bool active = false;
        std::vector<SnapRow> all;
        bool filtered = false;
        std::optional<QString> filterKey;  // nothing: a link value is missing, no line shows
        std::vector<int> shown;            // ids, while filtered
        int state = 0;
        int recNo = -1;
        std::optional<Pending> pending;
    };

    DataSet& Set(Target target) { return sets_[static_cast<int>(target)]; }
    const DataSet& Set(Target target) const { return sets_[static_cast<int>(target)]; }
    [[noreturn]] void Fail(const DataSet& d, const QString& message) const;

    // Rows
    std::vector<int> VisibleIds(const DataSet& d) const;
    const SnapRow& RowById(const DataSet& d, int id) const;
    int StoredCount(const DataSet& d) const { return static_cast<int>(VisibleIds(d).size()); }
    int RecordCount(const DataSet& d) const;
    Cells RowAt(const DataSet& d, int position) const;
    Cells CurrentCells(const DataSet& d) const;
    void InsertStored(DataSet& d, int position, SnapRow row);
    void RemoveStored(DataSet& d, int position);
    bool IsHeld(const DataSet& d, int position) const;
    bool HoldsLines() const;

    // Moves and the link
    void MoveTo(DataSet& d, int position);
    void Settle(DataSet& d);
    void SettleLines();
    void RefilterLines();
    void Changed(const DataSet& d);  // a change of rows: the lines follow their header

    // Operations
    void Open(DataSet& d);
    void Close(DataSet& d);
    void BeginNewRow(DataSet& d, int position, bool appended);
    void Edit(DataSet& d);
    void SetText(DataSet& d, int column, const QString& text);
    void Post(DataSet& d);
    void PostNew(DataSet& d);
    void PostChanged(DataSet& d);
    // Lines and the pending header, one unit.
    bool HeaderPending() const;
    void HoldLine(DataSet& lines);
    void TakeHeaderKey(const DataSet& lines, Cells& cells, std::vector<bool>* given) const;
    void WriteWithHeldLines(DataSet& d);
    void DropLinesTypedForHeader();
    void Cancel(DataSet& d);
    void Delete(DataSet& d);
    bool Locate(DataSet& d, int column, const QString& text);
    void Refresh(DataSet& d);

    // The stored rows
    std::int64_t NextRowId(int table);
    FileRow* FileRowWith(int table, std::int64_t rowId);
    void CheckUniqueHeader(int table, std::int64_t rowId, const Cells& cells) const;
    void FollowHeaderKey(DataSet& lines, const Cells& key) const;

    std::array<DataSet, kTargets> sets_;
    EngineRules rules_;
    std::array<std::vector<FileRow>, 2> file_;
    std::array<std::int64_t, 2> neverUsed_{};  // per table, the first number not handed out
    int nextId_ = 1;
};

}  // namespace model
