#pragma once
// TQuotation, the quotation window: a find page (search panel, header grid, the selected
// header's lines) and an input page (record toolbar, header input panel, editable line grid).
// Both pages show the same header and line sets. The window only wires its controls to the
// commands of QuotationMaintenance; the glyph button beside the customer number opens a
// customer lookup window (CustomFindUnt) owned by this window.

#include <QWidget>
#include <memory>
#include <vector>

#include "quotation/logic/QuotationData.h"
#include "quotation/logic/QuotationMaintenance.h"
#include "windowkit/ServicePrompts.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDBComboBox;
class TDBEdit;
class TDBGrid;
class TDBNavigator;
class TPanel;
class TSplitter;
class TRecordToolBar;

// What closing a window does with it.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TQuotation : public QWidget {
    Q_OBJECT
  public:
    TQuotation(QWidget* owner, Databases& databases);
    ~TQuotation() override;

    // The commands, as the controls run them.
    void BtnFindClick();
    void BtnNewClick();
    void BtnSaveClick();
    void DBEdit1Change();
    void BtnCustNoFindClick();
    void BtnExitClick();
    // With the firm's setting output/toolbar only: the current quotation's print preview, and
    // its lines saved as a spreadsheet.
    void BtnPrintClick();
    void BtnExcelClick();
    void FormClose(TCloseAction& Action);

    // The customer query a lookup window moves, and the rest of the data for tests.
    TADOQuery& CustomerQuery() { return data_->ADOQuery1; }
    QuotationData& Data() { return *data_; }
    const QuotationMaintenance& Logic() const { return *logic_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildFindPage();
    void BuildSearchPanel();
    void BuildInputPage();
    void BuildHeaderPanel();
    void BuildHeaderInputs();
    void BuildLogic();
    void WireCommands();
    void TurnPage(int step);

    Databases& databases_;  // for the lookup windows it opens
    std::unique_ptr<QuotationData> data_;

    QTabWidget* PageControl1;
    QWidget* QuotationFind;
    TPanel* Panel1;
    QLabel* Label13;
    QLineEdit* EdtCustNo;
    QLabel* Label1;
    QLineEdit* EdtQuotationNumber;
    QPushButton* BtnFind;
    TSplitter* Splitter1;
    QGroupBox* GroupBox1;
    TDBGrid* DBGrid1;
    TSplitter* Splitter2;
    QGroupBox* GroupBox2;
    TDBGrid* DBGrid2;

    QWidget* QuotationInput;
    TRecordToolBar* ToolBar1;
    TPanel* Panel2;
    TDBEdit* DBEdit1;
    QPushButton* BtnCustNoFind;
    TDBEdit* DBEdit2;
    TDBEdit* DBEdit3;
    TDBEdit* DBEdit4;
    TDBEdit* DBEdit5;
    TDBEdit* DBEdit6;
    TDBEdit* DBEdit7;
    TDBComboBox* DBComboBox1;
    TDBComboBox* DBComboBox2;
    TDBComboBox* DBComboBox3;
    TDBComboBox* DBComboBox4;
    TDBComboBox* DBComboBox5;
    TSplitter* Splitter3;
    QGroupBox* GroupBox4;
    TDBNavigator* DBNavigator1;
    TDBGrid* DBGrid3;

    std::vector<std::unique_ptr<TextControl>> textControls_;
    std::vector<std::unique_ptr<Switch>> switches_;
    ServicePrompts prompts_{PromptService::current()};
    std::unique_ptr<QuotationMaintenance> logic_;
};
