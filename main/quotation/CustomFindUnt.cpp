#include "quotation/CustomFindUnt.h"

#include <QVBoxLayout>

#include "controls/TDBEdit.h"
#include "controls/TDBGrid.h"
#include "furniture/CommonLook.h"
#include "furniture/InputMethod.h"
#include "windowkit/CommandGuard.h"
#include "windowkit/WindowData.h"

// An ordinary window of its own on the screen, owned by the quotation window.
TCustmoterFindFrm::TCustmoterFindFrm(QWidget* owner, TADOQuery& ownerCustomers,
                                     Databases& databases)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      data_(std::make_unique<CustomerLookupData>(databases)),
      ownerCustomers_(ownerCustomers) {
    setObjectName(QStringLiteral("CustmoterFindFrm"));
    setWindowTitle(QStringLiteral("客戶資料查詢"));
    ApplyCommonLook(this);

    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&data_->DataSource1);  // no columns given: every column by name
    DBGrid1->SetImeName(kChineseInputMethod);
    auto* client = new QVBoxLayout(this);
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(DBGrid1);
    connect(DBGrid1, &TDBGrid::CellClick, this,
            [this](int column) { RunGuarded([&] { DBGrid1CellClick(column); }); });

    OpenAtWindowCreation(data_->ADOConnection1, data_->ADOQuery1);
    move(299, 251);
    resize(InsideClassicFrame({414, 236}));
}

TCustmoterFindFrm::~TCustmoterFindFrm() {
    DeleteControlsBeforeData(*this);
}

void TCustmoterFindFrm::DBGrid1CellClick(int /*column*/) {
    ShowClickedCustomer(data_->ADOQuery1, ownerCustomers_);
}
