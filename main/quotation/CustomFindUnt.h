#pragma once
// TCustmoterFindFrm, the customer lookup window: every customer in an editable grid, read once
// when the window is built. A click on a data cell shows that customer's name in the quotation
// window that owns this one, by moving the owner's customer query, which the owner hands in;
// the header row is not changed. Enter or Space on the grid does what a click on its current cell
// does. Closing the window only hides it; it goes when its owner goes.
//
//   new TCustmoterFindFrm(quotationWindow, quotationData.ADOQuery1, databases);

#include <QWidget>
#include <memory>

#include "quotation/logic/CustomerLookup.h"

class TDBGrid;
class TADOQuery;

class TCustmoterFindFrm : public QWidget {
    Q_OBJECT
  public:
    TCustmoterFindFrm(QWidget* owner, TADOQuery& ownerCustomers, Databases& databases);
    ~TCustmoterFindFrm() override;

    void DBGrid1CellClick(int column);

    TDBGrid* Grid() const { return DBGrid1; }
    CustomerLookupData& Data() { return *data_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<CustomerLookupData> data_;
    TADOQuery& ownerCustomers_;
    TDBGrid* DBGrid1;
};
