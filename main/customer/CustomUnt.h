#pragma once
// TCustFrm, the customer window: a search panel and a read-only grid of customers above, the
// editors of the current customer below, the record toolbar on top, an "編輯(&E)" menu that
// joins the main window's bar, and a context menu. Its controls only run the commands of
// CustomerMaintenance.

#include <QWidget>
#include <memory>
#include <vector>

#include "customer/logic/CustomerMaintenance.h"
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
class TToolBar;
class TXPBarMenu;

class TCustFrm : public QWidget {
    Q_OBJECT
  public:
    explicit TCustFrm(QWidget* owner = nullptr);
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

    const CustomerMaintenance& Logic() const { return *logic_; }
    TADOQuery* Query() const { return ADOQuery1; }

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void BuildDataComponents();
    void BuildSearchPanel();
    void BuildGrid();
    void BuildEditingPanel();
    void BuildMenus();
    void WireCommands();
    void BuildLogic();
    void OpenAtCreation();

    TADOConnection* ADOConnection1;
    TADOQuery* ADOQuery1;
    TDataSource* DataSource1;
    TToolBar* ToolBar1;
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
    std::vector<TDBEdit*> DBEdit;  // DBEdit1 to DBEdit11, at DBEdit[1] to DBEdit[11]
    TDBComboBox* DBComboBox1;
    QMenuBar* MainMenu1;
    QMenu* PopupMenu1;
    TXPBarMenu* XPBarMenu1;

    std::vector<std::unique_ptr<TextControl>> textControls_;
    std::vector<std::unique_ptr<Switch>> switches_;
    ServicePrompts prompts_{PromptService::current()};
    std::unique_ptr<CustomerMaintenance> logic_;
};
