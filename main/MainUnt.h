#pragma once
// MainFrm, the main window of Main: an MDI frame whose menu bar is the only one of the program.
// "客戶資料維護" and "報價單維護" open a new maintenance window each time; every other menu item is
// there to be chosen and does nothing. While a child window with a main menu of its own is
// active, its items join the bar by group index (MenuMerge.h).

#include <QMainWindow>
#include <functional>

class Databases;
class QAction;
class QCloseEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class MenuBarMerger;
class TXPBarMenu;

class TMainFrm : public QMainWindow {
    Q_OBJECT
  public:
    // Builds a new maintenance window with the main window as its owner. The window is a plain
    // widget with its caption and contents; the main window makes it an MDI child.
    using ChildFactory = std::function<QWidget*(TMainFrm& owner)>;

    // The windows keep their rows where `databases` says.
    explicit TMainFrm(Databases& databases, QWidget* parent = nullptr);

    // The window that "客戶資料維護" opens.
    void SetCustomerWindowFactory(ChildFactory factory) { customerFactory_ = std::move(factory); }

    void NcustomerClick(QObject* sender = nullptr);
    void NquotationClick(QObject* sender = nullptr);

    QMdiArea* Workspace() const { return MdiArea; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMainMenu();
    void AddWindowSwitchingKeys();
    QMdiSubWindow* OpenChild(const ChildFactory& factory);

    QMdiArea* MdiArea;
    QLabel* Image1;
    QStatusBar* StatusBar1;
    QMenu* N1;
    QAction* Nlogin;
    QAction* Nexit;
    QMenu* N5;
    QAction* Ncustomer;
    QAction* Nmuster;
    QAction* Nquotation;
    QMenu* N9;
    QAction* Neditpass;
    QAction* Nloginoff;
    QAction* Nabout;
    TXPBarMenu* XPBarMenu1;
    MenuBarMerger* merger_;
    ChildFactory customerFactory_;
    ChildFactory quotationFactory_;
};
