#pragma once
// A form whose edit boxes and drop-down boxes show a field of the panel's data source, each
// typed in the clerks' Chinese input method:
//
//   BoundForm header(Panel2, data.DataSourceMaster);
//   TDBEdit* DBEdit3 = header.Edit("DBEdit3", "quotation_number", {99, 50, 89, 21});

#include <QStringList>

#include "furniture/Form.h"

class TDataSource;
class TDBComboBox;
class TDBEdit;

class BoundForm : public Form {
  public:
    BoundForm(QWidget* panel, TDataSource& source) : Form(panel), source_(source) {}

    TDBEdit* Edit(const char* name, const char* field, const QRect& where) const;
    TDBComboBox* List(const char* name, const char* field, const QRect& where,
                      const QStringList& entries) const;

  private:
    TDataSource& source_;
};
