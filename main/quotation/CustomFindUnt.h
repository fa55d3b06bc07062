#pragma once
// TCustmoterFindFrm, the customer lookup window: every customer in an editable grid, read once
// when the window is built. A click on a data cell shows that customer's name in the quotation
// window that owns this one, by moving the owner's customer query; the header row is not
// changed. Closing the window only hides it; it goes when its owner goes.

#include <QWidget>
#include <memory>

#include "quotation/logic/CustomerLookup.h"

class TDBGrid;
class TQuotation;

class TCustmoterFindFrm : public QWidget {
    Q_OBJECT
  public:
    explicit TCustmoterFindFrm(TQuotation& owner);
    ~TCustmoterFindFrm() override;

    void DBGrid1CellClick(int column);

    TDBGrid* Grid() const { return DBGrid1; }
    CustomerLookupData& Data() { return *data_; }

  private:
    std::unique_ptr<CustomerLookupData> data_;
    TQuotation& owner_;
    TDBGrid* DBGrid1;
};
