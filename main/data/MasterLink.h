#pragma once
// The link of a detail data set to the current row of its master: the detail shows only the
// rows whose link columns equal the master's current values of its master fields
// ("Cust_no;Quotation_number"), and follows every move, open, post, cancel and change of a
// link field of the master, settling its own pending row first.

#include <QStringList>
#include <vector>

#include "data/TDataSource.h"
#include "data/engine/Value.h"

class TCustomADODataSet;

class MasterLink : public TDataLink {
  public:
    explicit MasterLink(TCustomADODataSet& detail) : detail_(detail) {}

    void SetFields(const QString& masterFields);
    QString FieldsText() const { return fieldsText_; }
    bool Linked() const;  // a master that is open, and fields to link by
    // Fails with "Field '%s' not found" for a name the open master lacks.
    void CheckFields() const;

    // Works the filter out again; nothing when it is the one in force (throws "Field '%s' not
    // found" for a name the master or the detail lacks).
    void Refilter();
    // The detail columns named like the master fields, and the master's current values.
    std::vector<int> DetailColumns() const;
    std::vector<Value> MasterValues() const;

    // The detail's pending row, about to be written while its master row is still pending:
    // refused when it would take the link values of another stored master row. Otherwise the
    // lines typed for a new header whose number is taken would land under the header that
    // holds the number, before the new header itself is refused.
    void CheckNotUnderAnotherMaster() const;

    void DataEvent(TDataEvent event, TField* field) override;

  private:
    bool IsLinkField(const TField* field) const;

    TCustomADODataSet& detail_;
    QString fieldsText_;
    QStringList fields_;
};
