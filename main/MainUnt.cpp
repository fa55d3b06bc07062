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
#include "furniture/Glyphs.h"
#include "furniture/MdiChild.h"
#include "furniture/MenuLook.h"
#include "furniture/MenuMerge.h"
#include "quotation/QuotationUnt.h"
#include "windowkit/CommandGuard.h"

namespace {

constexpr int kLeft = 280;
constexpr int kTop = 105;
constexpr QSize kOuterSize(656, 526);
constexpr int kStatusBarHeight = 19;
constexpr int kChildWidth = 550;
constexpr int kChildHeight = 450;
// The classic desktop colour of an MDI frame's empty workspace.
const QColor kAppWorkspace(128, 128, 128);

QMenu* AddTopLevelMenu(QMenuBar* bar, const QString& name, const QString& caption, int group) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    SetGroupIndex(menu->menuAction(), group);
    return menu;
}

QAction* AddItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

void AddSeparator(QMenu* menu, const QString& name) {
    menu->addSeparator()->setObjectName(name);
}

}  // namespace

TMainFrm::TMainFrm(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      customerFactory_([](TMainFrm& owner) { return new TCustFrm(&owner); }),
      quotationFactory_([](TMainFrm& owner) { return new TQuotation(&owner); }) {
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

    N1 = AddTopLevelMenu(MainMenu1, QStringLiteral("N1"), QStringLiteral("檔案(&F)"), 0);
    Nlogin = AddItem(N1, QStringLiteral("Nlogin"), QStringLiteral("登入"));
    Nlogin->setIcon(glyphs::MenuItemIcon(glyphs::MenuGlyph::Login));
    AddSeparator(N1, QStringLiteral("N3"));
    Nexit = AddItem(N1, QStringLiteral("Nexit"), QStringLiteral("退出"));
    Nexit->setIcon(glyphs::MenuItemIcon(glyphs::MenuGlyph::Exit));

    N5 = AddTopLevelMenu(MainMenu1, QStringLiteral("N5"), QStringLiteral("基本資料(&M)"), 2);
    Ncustomer = AddItem(N5, QStringLiteral("Ncustomer"), QStringLiteral("客戶資料維護"));
    Nmuster = AddItem(N5, QStringLiteral("Nmuster"), QStringLiteral("樣品單維護"));
    Nquotation = AddItem(N5, QStringLiteral("Nquotation"), QStringLiteral("報價單維護"));

    N9 = AddTopLevelMenu(MainMenu1, QStringLiteral("N9"), QStringLiteral("系統(&H)"), 3);
    Neditpass = AddItem(N9, QStringLiteral("Neditpass"), QStringLiteral("修改密碼"));
    Nloginoff = AddItem(N9, QStringLiteral("Nloginoff"), QStringLiteral("注銷"));
    AddSeparator(N9, QStringLiteral("nn"));
    Nabout = AddItem(N9, QStringLiteral("Nabout"), QStringLiteral("關於..."));

    ConnectGuarded(Ncustomer, &QAction::triggered, this, [this] { NcustomerClick(Ncustomer); });
    ConnectGuarded(Nquotation, &QAction::triggered, this, [this] { NquotationClick(Nquotation); });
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
