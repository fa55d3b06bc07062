#pragma once
// A data set: the rows its command fetched, one current row, and a state (closed, browse,
// edit, insert). Every change is written to the database at once, row by row, when a row is
// posted or deleted. Operations keep the rules the windows rely on:
//
//   - moving, opening a new search and closing settle the pending row first: a row with a
//     changed field is posted, an untouched one is dropped;
//   - a failing operation leaves the data set as it was (a failed Post keeps the row pending
//     with what was typed);
//   - messages raised by the data set itself start with its component name:
//     "ADOQuery1: Dataset not in edit or insert mode".
//
// Bound controls and detail data sets hear of every change through TDataSource.
//
// A master row and the detail rows typed for it are one unit while the master row is pending
// (being entered or edited), for a detail on the master's connection:
//
//   - a new detail row begun under the master row takes the master's key, follows every
//     change of it, and when settled is held unwritten (still shown) instead of written;
//   - posting the master row writes the held rows, with the master's key, and then the master
//     row in one transaction: a refusal of any leaves nothing stored and everything pending;
//     a master row with a key value missing is refused while rows are held for it;
//   - cancelling, deleting or closing the master row drops the detail rows held or being
//     typed for it, unwritten; a pending change to a stored detail row is settled as a move
//     settles it.
//
// So a line a clerk types for a quotation header is stored with that header, under its key as
// stored, or not at all:
//
//   headers.Append(); lines.Append(); lines.FieldByName("name_number").SetAsString("A4");
//   lines.Post();                                            // held: nothing written yet
//   headers.FieldByName("Cust_no").SetAsString("S001");      // the held line follows the key
//   headers.FieldByName("quotation_number").SetAsString("Q1");
//   headers.Post();                                          // line and header, one transaction
//
// An open shows its first rows at once and reads the rest in short slices while the program
// is otherwise idle, telling listeners RowsArrived after each; a grid shows the rows read so far
// (RecordsRead). Whatever needs every row (RecordCount, Last, a master/detail filter, any
// write) reads the rest first, so the rules above see the whole fetch. Append does not: its new
// row stands after the rows read so far and moves down as more arrive above it (listeners hear
// RowsArrived, and find it Appending), so it is after the last row by the time it is written.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

#include "data/RecordSet.h"
#include "data/TADOConnection.h"
#include "data/TDataSetState.h"
#include "data/TDataSource.h"
#include "data/TField.h"
class MasterLink;

enum class TCursorType { ctStatic, ctKeyset };

enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };

// How an open runs. With eoAsyncFetchNonBlocking an open returns at once, whether its first row
// is found yet or not: until it is, the data set is open with no current row (Eof); once it has
// arrived, at the next turn of the event loop, even when a count or a search read it, it becomes
// the current row and listeners hear DataSetScroll. Without it an open waits for its first row.
enum TExecuteOption { eoAsyncFetchNonBlocking = 1 };

class TCustomADODataSet : public QObject {
    Q_OBJECT
  public:
    explicit TCustomADODataSet(QObject* parent = nullptr);
    ~TCustomADODataSet() override;

    // Settings
    void SetConnection(TADOConnection* connection);
    TADOConnection* Connection() const { return connection_; }
    TCursorType CursorType() const { return cursorType_; }
    void SetCursorType(TCursorType type) { cursorType_ = type; }
    int ExecuteOptions() const { return executeOptions_; }
    void SetExecuteOptions(int options) { executeOptions_ = options; }
    void SetParameter(const QString& name, const Value& value);
    void ClearParameters() { parameters_.clear(); }

    // Opening and closing
    bool Active() const { return state_ != dsInactive; }
    void Open();
    void Close();
    TDataSetState State() const { return state_; }

    // Rows and moves. Positions count from 0 over the rows shown (a pending new row included).
    int RecordCount() const;
    bool HasRecord(int position) const;  // whether a row is shown there, reading as far as it
    int RecordsRead() const;             // the rows shown so far, reading nothing
    // Rows of the open are still arriving: false once the last has, or once reading failed.
    bool Fetching() const { return Active() && reader_.isActive() && !records_.complete(); }
    int RecNo() const { return recNo_; }  // -1 with no rows
    bool IsEmpty() const { return !HasRecord(0); }
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    void First();
    void Prior();
    void Next();
    void Last();
    void MoveTo(int position);  // a grid click: settle, then make that row current
    bool Locate(const QString& keyField, const QString& value, int options = 0);

    // Editing
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void Refresh();
    void CheckBrowseMode();  // settles the pending row
    bool Modified() const;
    bool CanModify() const;

    // Fields
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Fields(int index) { return *fields_[index]; }
    const TField& Fields(int index) const { return *fields_[index]; }
    TField* FindField(const QString& name) const;
    TField& FieldByName(const QString& name) const;

    // Any shown row, without moving (for grids).
    Value ValueAt(int position, int field) const;
    QString DisplayText(int position, int field) const {
        return fields_[field]->TextOf(ValueAt(position, field));
    }

    // Used by TField, TDataSource and the master/detail link.
    Value CurrentValue(int field) const;
    void SetFieldValue(TField& field, const Value& value);
    void AttachSource(TDataSource* source);
    void DetachSource(TDataSource* source);
    bool LeadsTo(const TCustomADODataSet* other) const;    // through master links
    [[noreturn]] void Fail(const QString& message) const;  // raises "<name>: <message>"
    bool HoldsRows() const { return records_.holdsRows(); }
    bool Appending() const { return pending_ && pending_->appended; }  // a row after the last

  protected:
    virtual QString CommandTextForOpen() const = 0;
    void SetMasterLink(std::unique_ptr<MasterLink> link);
    MasterLink* Link() const { return link_.get(); }
    void CheckInactive() const;  // settings that may change only while closed
    // The link is about to change: the rows typed for the master's row go, unwritten.
    void LeaveMaster();

  private:
    friend class MasterLink;
    struct PendingRow {
        std::vector<Value> original;
        std::vector<Value> values;
        std::vector<bool> given;  // columns written (or filled by the link) since the row began
        bool modified = false;
        bool isNew = false;
        bool appended = false;  // a new row added after the last row
        bool linked = false;    // a new row begun under its master's current row
        WriteKey key = 0;       // a new row's, kept however often its save is tried
        // The columns an update changes: those whose value is not the original one.
        std::vector<int> ChangedColumns() const;
    };
    // The columns whose flag is set: those a new row was given a value in, which an insert writes.
    static std::vector<int> GivenColumns(const std::vector<bool>& given);
    using StoredRows = std::vector<std::pair<std::int64_t, std::vector<Value>>>;

    void CheckActive() const;
    const DatabaseEngine& Engine() const;  // through the connection, opening it when closed
    void CheckCanModify() const;
    void Notify(TDataEvent event, TField* field = nullptr);
    void SetState(TDataSetState state);
    void ReadSlice();                // reads on for a few milliseconds while the program is idle
    void ShowFirstRowArrived();      // after an open that did not wait for it
    void FollowAppendedRow() const;  // an appended row stays after every row read
    void MoveToRow(int position);    // leaves Bof and Eof to the caller, but for no rows
    void MoveToFirst();              // as First, without settling
    void Resync();                   // Bof and Eof after the rows were read again
    void BeginNewRow(int position, bool appended);
    RowTarget Target() const;
    // Writing the pending row: held for a pending master, or written with the rows held for
    // it, in one transaction.
    bool KeepsPendingUnwritten() const;
    void HoldPending();
    void WritePending();
    void FillLinkColumns();
    void TakeMasterKey(std::vector<Value>& values, std::vector<bool>& given) const;
    // The detail side of the unit with a master row.
    bool MasterPending() const;  // the master row, on this connection, is being entered or edited
    void FollowMasterKey(const std::vector<int>& columns, const std::vector<Value>& key);
    StoredRows WriteHeldRows() const;
    void KeepHeldRows(const StoredRows& stored);
    void DropRowsTypedForMaster();
    void DropHeldRows();
    // The master side.
    std::vector<TCustomADODataSet*> Details() const;
    void DropDetailRows();

    QPointer<TADOConnection> connection_;
    TCursorType cursorType_ = TCursorType::ctKeyset;
    int executeOptions_ = 0;
    Parameters parameters_;
    TDataSetState state_ = dsInactive;
    RecordSet records_;
    std::vector<std::unique_ptr<TField>> fields_;
    std::unique_ptr<PendingRow> pending_;
    // Follows the rows read while an appended row is pending: it stays after the last of them.
    mutable int recNo_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool readOnly_ = false;
    std::vector<QPointer<TDataSource>> sources_;
    std::unique_ptr<MasterLink> link_;
    QTimer reader_;     // runs ReadSlice until the fetch is read
    int rowsTold_ = 0;  // the rows read that listeners heard of
};
