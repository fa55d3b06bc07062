#include "MainUnt.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>

#include "customer/CustomUnt.h"
#include "furniture/CommonLook.h"
#include "furniture/Form.h"
#include "furniture/Glyphs.h"
#include "furniture/MdiChild.h"
#include "furniture/MenuLook.h"
#include "furniture/MenuMerge.h"
#include "quotation/QuotationUnt.h"
#include "windowkit/CommandGuard.h"
#include "windowkit/CommandPresses.h"

namespace {

constexpr int kLeft = 280;
constexpr int kTop = 105;
constexpr QSize kOuterSize(656, 526);
constexpr int kStatusBarHeight = 19;
constexpr int kChildWidth = 550;
constexpr int kChildHeight = 450;
// The classic desktop colour of an MDI frame's empty workspace.
const QColor kAppWorkspace(128, 128, 128);

}  // namespace

TMainFrm::TMainFrm(Databases& databases, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      customerFactory_([&databases](TMainFrm& owner) { return new TCustFrm(&owner, databases); }),
      quotationFactory_(
          [&databases](TMainFrm& owner) { return new TQuotation(&owner, databases); }) {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("樣品報價系統"));
    ApplyCommonLook(this);

    // The picture and the workspace share the client area; the workspace lies on top.
    auto* client = new QWidget(this);
    auto* layout = new QGridLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    MdiArea = new QMdiArea(client);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setBackground(kAppWorkspace);
    layout->addWidget(Image1, 0, 0);
    layout->addWidget(MdiArea, 0, 0);
    MdiArea->raise();
    setCentralWidget(client);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(kStatusBarHeight);
    setStatusBar(StatusBar1);

    BuildMainMenu();
    XPBarMenu1 = new TXPBarMenu(this);
    merger_ = new MenuBarMerger(menuBar(), MdiArea);
    AddWindowSwitchingKeys();

    move(kLeft, kTop);
    resize(InsideClassicFrame(kOuterSize));
}

void TMainFrm::BuildMainMenu() {
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);

    using glyphs::MenuGlyph;
    using glyphs::MenuItemIcon;
    N1 = TopLevelMenu(MainMenu1, "N1", QStringLiteral("檔案(&F)"), 0);
    Nlogin = MenuItem(N1, "Nlogin", QStringLiteral("登入"), MenuItemIcon(MenuGlyph::Login));
    MenuSeparator(N1, "N3");
    Nexit = MenuItem(N1, "Nexit", QStringLiteral("退出"), MenuItemIcon(MenuGlyph::Exit));

    N5 = TopLevelMenu(MainMenu1, "N5", QStringLiteral("基本資料(&M)"), 2);
    Ncustomer = MenuItem(N5, "Ncustomer", QStringLiteral("客戶資料維護"));
    Nmuster = MenuItem(N5, "Nmuster", QStringLiteral("樣品單維護"));
    Nquotation = MenuItem(N5, "Nquotation", QStringLiteral("報價單維護"));

    N9 = TopLevelMenu(MainMenu1, "N9", QStringLiteral("系統(&H)"), 3);
    Neditpass = MenuItem(N9, "Neditpass", QStringLiteral("修改密碼"));
    Nloginoff = MenuItem(N9, "Nloginoff", QStringLiteral("注銷"));
    MenuSeparator(N9, "nn");
    Nabout = MenuItem(N9, "Nabout", QStringLiteral("關於..."));

    auto* presses = new CommandPresses(this);
    presses->Connect(Ncustomer, &QAction::triggered, [this] { NcustomerClick(Ncustomer); });
    presses->Connect(Nquotation, &QAction::triggered, [this] { NquotationClick(Nquotation); });
}

// Ctrl+F6 and Ctrl+Shift+F6 step through the child windows as Ctrl+Tab and Ctrl+Shift+Tab do:
// the keys clerks of the classic desktop know.
void TMainFrm::AddWindowSwitchingKeys() {
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), this, MdiArea,
                  &QMdiArea::activateNextSubWindow);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), this, MdiArea,
                  &QMdiArea::activatePreviousSubWindow);
}

// The program ends when the main window closes, even while a window of its own (a customer
// lookup window) is still up; the children still open are freed with the main window.
void TMainFrm::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        QCoreApplication::quit();
    }
}

void TMainFrm::NcustomerClick(QObject* /*sender*/) {
    OpenChild(customerFactory_);
}

void TMainFrm::NquotationClick(QObject* /*sender*/) {
    OpenChild(quotationFactory_);
}

// Every click opens another window over the top-left corner of the workspace, on top of the
// others; the windows' designed positions are never used.
QMdiSubWindow* TMainFrm::OpenChild(const ChildFactory& factory) {
    QMdiSubWindow* child = AddMdiChild(MdiArea, factory(*this));
    child->raise();
    MdiArea->setActiveSubWindow(child);
    PlaceMdiChild(child, 0, 0, kChildWidth, kChildHeight);
    return child;
}
