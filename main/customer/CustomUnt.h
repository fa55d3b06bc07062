#pragma once
// TCustFrm, the customer window: a search panel and a read-only grid of customers above, the
// editors of the current customer below, the record toolbar on top, an "編輯(&E)" menu that
// joins the main window's bar, and a context menu. Its controls only run the commands of
// CustomerMaintenance.

#include <QWidget>
#include <memory>
#include <vector>

#include "customer/logic/CustomerMaintenance.h"
#include "logic/CustomerListData.h"
#include "windowkit/ServicePrompts.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class TADOConnection;
class TADOQuery;
class TDataSource;
class TDBComboBox;
class TDBEdit;
class TDBGrid;
class TPanel;
class TRecordToolBar;
class TXPBarMenu;

// The editing panel's edit boxes, by the column each edits.
struct CustomerEditBoxes {
    TDBEdit* cust_no = nullptr;      // DBEdit1
    TDBEdit* cust_name = nullptr;    // DBEdit2
    TDBEdit* all_name = nullptr;     // DBEdit3
    TDBEdit* incaddr = nullptr;      // DBEdit4
    TDBEdit* linkman = nullptr;      // DBEdit5
    TDBEdit* tel1 = nullptr;         // DBEdit6
    TDBEdit* tel2 = nullptr;         // DBEdit7
    TDBEdit* fax = nullptr;          // DBEdit8
    TDBEdit* email = nullptr;        // DBEdit9
    TDBEdit* create_date = nullptr;  // DBEdit10
    TDBEdit* PostalCode = nullptr;   // DBEdit11
};

// The items of one menu that run the record commands.
struct RecordMenuItems {
    QAction* append = nullptr;
    QAction* edit = nullptr;
    QAction* remove = nullptr;
    QAction* cancel = nullptr;
    QAction* save = nullptr;
};

class TCustFrm : public QWidget {
    Q_OBJECT
  public:
    TCustFrm(QWidget* owner, Databases& databases);
    ~TCustFrm() override;

    // The commands, as the toolbar, the menus and the search panel run them.
    void BtnNewClick();
    void BtnEditClick();
    void BtnDelClick();
    void BtnSaveClick();
    void BtnUndoClick();
    void BtnTopClick();
    void BtnBackClick();
    void BtnNextClick();
    void BtnEndClick();
    void BtnFindClick();
    void edtnameChange();
    void BtnCancelClick();
    void BtnExitClick();
    // With the firm's setting output/toolbar only: the register's print preview, and the
    // register saved as a spreadsheet.
    void BtnPrintClick();
    void BtnExcelClick();

    TADOQuery* Query() const { return &data_->ADOQuery1; }

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void BuildSearchPanel();
    void BuildGrid();
    void BuildEditingPanel();
    void BuildMenus();
    void WireCommands();
    void BuildLogic();
    void OpenAtCreation();

    std::unique_ptr<CustomerListData> data_;
    TRecordToolBar* ToolBar1;
    QSplitter* Splitter2;
    QSplitter* Splitter1;
    TPanel* Panel1;
    TPanel* Panel2;
    TPanel* Panel3;
    QLineEdit* edtname;
    QLineEdit* Edtaddress;
    QPushButton* BtnFind;
    QPushButton* BtnCancel;
    TDBGrid* DBGrid1;
    CustomerEditBoxes DBEdit;
    TDBComboBox* DBComboBox1;
    QMenuBar* MainMenu1;
    QMenu* PopupMenu1;
    RecordMenuItems editMenu_;   // N1's items
    RecordMenuItems popupMenu_;  // PopupMenu1's items
    TXPBarMenu* XPBarMenu1;

    std::vector<std::unique_ptr<TextControl>> textControls_;
    std::vector<std::unique_ptr<Switch>> switches_;
    ServicePrompts prompts_{PromptService::current()};
    std::unique_ptr<CustomerMaintenance> logic_;
};
