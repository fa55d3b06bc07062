#pragma once
// The link of a detail data set to the current row of its master: the detail shows only the
// rows whose link columns equal the master's current values of its master fields
// ("Cust_no;Quotation_number"), and follows every move, open, post, cancel and change of a
// link field of the master, settling its own pending row first.

#include <QStringList>
#include <optional>
#include <vector>

#include "data/TDataSource.h"
#include "engine/Value.h"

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

    // The name of the first master field without a value in the master's current row.
    std::optional<QString> MissingMasterField() const;
    TCustomADODataSet& Detail() const { return detail_; }

    void DataEvent(TDataEvent event, TField* field) override;

  private:
    bool IsLinkField(const TField* field) const;

    TCustomADODataSet& detail_;
    QString fieldsText_;
    QStringList fields_;
};
