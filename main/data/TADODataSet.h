#pragma once
// A data set with a command text, which may be the detail of a master data set: with
// DataSource set to the master's data source and MasterFields to "Cust_no;Quotation_number"
// it shows only the rows that belong to the master's current row.

#include "data/TCustomADODataSet.h"

enum class TCommandType { cmdText, cmdTable, cmdStoredProc, cmdUnknown };

class TADODataSet : public TCustomADODataSet {
    Q_OBJECT
  public:
    explicit TADODataSet(QObject* parent = nullptr);
    ~TADODataSet() override;

    QString CommandText() const { return commandText_; }
    void SetCommandText(const QString& text);  // only while closed
    TCommandType CommandType() const { return commandType_; }
    void SetCommandType(TCommandType type);  // only while closed

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* master);  // refuses a link that leads back to itself
    QString MasterFields() const;
    void SetMasterFields(const QString& fields);

  protected:
    QString CommandTextForOpen() const override { return commandText_; }

  private:
    MasterLink& EnsureLink();

    QString commandText_;
    TCommandType commandType_ = TCommandType::cmdText;
};
