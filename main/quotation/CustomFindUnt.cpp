#include "quotation/CustomFindUnt.h"

#include <QKeyEvent>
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
    DBGrid1->setAccessibleName(windowTitle());    // the grid is all the window holds
    DBGrid1->SetDataSource(&data_->DataSource1);  // no columns given: every column by name
    DBGrid1->SetImeName(kChineseInputMethod);
    auto* client = new QVBoxLayout(this);
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(DBGrid1);
    connect(DBGrid1, &TDBGrid::CellClick, this,
            [this](int column) { RunGuarded([&] { DBGrid1CellClick(column); }); });
    DBGrid1->installEventFilter(this);

    OpenAtWindowCreation(data_->ADOConnection1, data_->ADOQuery1);
    move(299, 251);
    resize(InsideClassicFrame({414, 236}));
}

TCustmoterFindFrm::~TCustmoterFindFrm() {
    DeleteControlsBeforeData(*this);
}

// Enter and Space pick the current customer while no cell is being typed into (a cell editor
// takes its own keys); any other key types into the grid as before.
bool TCustmoterFindFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress && !DBGrid1->CellEditor()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool picks = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                           key->key() == Qt::Key_Space;
        const QModelIndex cell = DBGrid1->currentIndex();
        if (picks && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && cell.isValid()) {
            RunGuarded([&] { DBGrid1CellClick(cell.column()); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TCustmoterFindFrm::DBGrid1CellClick(int /*column*/) {
    ShowClickedCustomer(data_->ADOQuery1, ownerCustomers_);
}
