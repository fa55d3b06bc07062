#include "quotation/QuotationUnt.h"

#include <QCloseEvent>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/TDBComboBox.h"
#include "controls/TDBEdit.h"
#include "engine/DatabaseError.h"
#include "furniture/CommandKeys.h"
#include "furniture/CommonLook.h"
#include "furniture/Form.h"
#include "furniture/MdiChild.h"
#include "furniture/OutputDialogs.h"
#include "furniture/Prompts.h"
#include "furniture/RecordToolBar.h"
#include "output/OutputSettings.h"
#include "output/QuotationDocument.h"
#include "output/TableExport.h"
#include "quotation/CustomFindUnt.h"
#include "windowkit/CommandGuard.h"
#include "windowkit/CommandPresses.h"
#include "windowkit/ControlAdapters.h"
#include "windowkit/WindowData.h"

TQuotation::TQuotation(QWidget* owner, Databases& databases)
    : QWidget(owner), databases_(databases), data_(std::make_unique<QuotationData>(databases)) {
    setObjectName(QStringLiteral("Quotation"));
    setWindowTitle(QStringLiteral("報價基本資料維護"));
    ApplyCommonLook(this);

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->setAccessibleName(windowTitle());  // its tab bar tells the open page
    auto* client = new QVBoxLayout(this);
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(PageControl1);
    BuildFindPage();
    BuildInputPage();
    BuildLogic();
    WireCommands();

    OpenAtWindowCreation(data_->ADOConnection1, data_->ADOQuery1);
    PageControl1->setCurrentWidget(QuotationInput);
    resize(InsideClassicFrame({550, 450}));
}

// The controls go before the data they show, so that no change handler runs while the data
// sets are taken down; the lookup windows go with them.
TQuotation::~TQuotation() {
    logic_.reset();
    DeleteControlsBeforeData(*this);
}

void TQuotation::BuildLogic() {
    const auto text = [this](TextControl* control) {
        textControls_.emplace_back(control);
        return control;
    };
    const auto edit = [&](TDBEdit* e) { return text(new LineEditControl(e)); };
    const auto list = [&](TDBComboBox* b) { return text(new ComboBoxControl(b)); };
    const auto button = [this](QWidget* w) {
        switches_.push_back(std::make_unique<WidgetSwitch>(w));
        return switches_.back().get();
    };
    QuotationControls controls;
    controls.EdtCustNo = text(new LineEditControl(EdtCustNo));
    controls.header = {edit(DBEdit1),     edit(DBEdit3),     edit(DBEdit4),     edit(DBEdit5),
                       edit(DBEdit6),     edit(DBEdit7),     list(DBComboBox1), list(DBComboBox2),
                       list(DBComboBox3), list(DBComboBox4), list(DBComboBox5)};
    controls.DBEdit2 = edit(DBEdit2);
    controls.BtnUndo = button(ToolBar1->BtnUndo);
    controls.BtnSave = button(ToolBar1->BtnSave);
    logic_ = std::make_unique<QuotationMaintenance>(*data_, controls, prompts_);
}

// Only New, Save and Exit of the toolbar have commands; the other buttons do nothing.
void TQuotation::WireCommands() {
    auto* presses = new CommandPresses(this);
    presses->Connect(BtnFind, &QPushButton::clicked, [this] { BtnFindClick(); });
    presses->Connect(ToolBar1->BtnNew, &QToolButton::clicked, [this] { BtnNewClick(); });
    presses->Connect(ToolBar1->BtnSave, &QToolButton::clicked, [this] { BtnSaveClick(); });
    presses->Connect(ToolBar1->BtnExit, &QToolButton::clicked, [this] { BtnExitClick(); });
    presses->Connect(ToolBar1->BtnPrint, &QToolButton::clicked, [this] { BtnPrintClick(); });
    presses->Connect(ToolBar1->BtnExcel, &QToolButton::clicked, [this] { BtnExcelClick(); });
    presses->Connect(BtnCustNoFind, &QPushButton::clicked, [this] { BtnCustNoFindClick(); });
    ConnectGuarded(DBEdit1, &TDBEdit::Change, this, [this] { DBEdit1Change(); });

    // The toolbar's keys act while its page is open; Ctrl+PageUp and Ctrl+PageDown turn to the
    // page before and after, the focus to the page's first control.
    auto* keys = new CommandKeys(this);
    const TRecordToolBar& bar = *ToolBar1;
    bar.BindKeys(*keys, {bar.BtnNew, bar.BtnSave, bar.BtnPrint, bar.BtnExcel});
    keys->Bind(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { TurnPage(-1); });
    keys->Bind(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { TurnPage(1); });
}

void TQuotation::TurnPage(int step) {
    const int count = PageControl1->count();
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + step + count) % count);
    FocusFirstControl(PageControl1->currentWidget());
}

void TQuotation::BtnFindClick() {
    logic_->Find();
}

void TQuotation::BtnNewClick() {
    logic_->New();
}

void TQuotation::BtnSaveClick() {
    logic_->Save();
}

void TQuotation::DBEdit1Change() {
    if (logic_) {  // not while the window is being taken down
        logic_->ShowCustomerName();
    }
}

// Every click opens a further lookup window; all of them live until this window goes.
void TQuotation::BtnCustNoFindClick() {
    auto* lookup = new TCustmoterFindFrm(this, data_->ADOQuery1, databases_);
    lookup->show();
}

// Closes this window as its close box does; Close runs.
namespace {

// The stored quotation the header set stands on; an error when there is none (a header not
// saved yet, or none at all).
QuotationSheet CurrentQuotation(QuotationData& data) {
    TADODataSet& headers = data.ADODataSetMaster;
    const QString customer =
        headers.Active() ? headers.FieldByName(QStringLiteral("Cust_no")).AsString() : QString();
    const QString number = headers.Active()
                               ? headers.FieldByName(QStringLiteral("quotation_number")).AsString()
                               : QString();
    std::optional<QuotationSheet> sheet = ReadQuotation(data.ADOConnection1, customer, number);
    if (!sheet) {
        throw EDatabaseError(QStringLiteral("There is no saved quotation to print"));
    }
    return std::move(*sheet);
}

}  // namespace

void TQuotation::BtnPrintClick() {
    const OutputSettings settings = ReadOutputSettings();
    if (!settings.toolbar) {
        return;
    }
    const QuotationSheet sheet = CurrentQuotation(*data_);
    OutputDialogs::current().Preview(
        this, QStringLiteral("報價單 ") + sheet.header.text(QStringLiteral("quotation_number")),
        settings.paper,
        [&](QPagedPaintDevice& printer) { PaintQuotation(printer, sheet, settings.letterhead); });
}

void TQuotation::BtnExcelClick() {
    if (!ReadOutputSettings().toolbar) {
        return;
    }
    const QuotationSheet sheet = CurrentQuotation(*data_);
    const QString path = OutputDialogs::current().SaveFileName(
        this, sheet.header.text(QStringLiteral("quotation_number")) + QStringLiteral(".xlsx"));
    if (!path.isEmpty()) {
        WriteXlsx(path, LinesOf(sheet));
    }
}

void TQuotation::BtnExitClick() {
    CloseMdiChild(this);
}

void TQuotation::FormClose(TCloseAction& Action) {
    Action = caFree;
}

void TQuotation::closeEvent(QCloseEvent* event) {
    TCloseAction action = caHide;
    FormClose(action);
    if (action == caFree) {
        setAttribute(Qt::WA_DeleteOnClose);
    }
    event->accept();
}
