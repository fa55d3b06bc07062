// The main window of Main: its settings, its menus, the maintenance windows it opens and the
// merging of their menus into its bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "MainUnt.h"
#include "engine/Databases.h"
#include "furniture/BarMenuStyle.h"
#include "furniture/Glyphs.h"
#include "furniture/MenuLook.h"
#include "furniture/MenuMerge.h"
#include "support/clerk_hands.h"
#include "support/installed_services.h"
#include "support/testkit/QtPrinters.h"
#include "support/testkit/Screens.h"

namespace {

// Reads the captions off the bar from left to right. QAction::text keeps the ampersand of the Alt
// key, so the lists compared with it must carry it too.
QStringList BarCaptions(const TMainFrm& frame) {
    QStringList captions;
    for (QAction* item : frame.menuBar()->actions()) {
        captions << item->text();
    }
    return captions;
}

// The main window's own menus stand in groups 0, 2 and 3. A child menu of group 1 therefore lands
// second, as kMergedBar has it.
const QStringList kOwnBar = {"檔案(&F)", "基本資料(&M)", "系統(&H)"};
const QStringList kMergedBar = {"檔案(&F)", "編輯(&E)", "基本資料(&M)", "系統(&H)"};

// Stands in for the customer window: a main menu "編輯(&E)" in group 1 whose item counts its
// runs, and a close handler that counts its calls.
class ChildWithMenu : public QWidget {
  public:
    ChildWithMenu() {
        setWindowTitle("客戶基本資料維護");
        QMenuBar* MainMenu1 = CreateChildMainMenu(this);
        QMenu* N1 = MainMenu1->addMenu("編輯(&E)");
        // Group 1 sorts between the main window's groups 0 and 2, so the tests find this menu at
        // index 1 of the merged bar.
        SetGroupIndex(N1->menuAction(), 1);
        // Added first, so it is item 0 of the menu. The merging test triggers it by that position.
        Nappend = N1->addAction(glyphs::MenuItemIcon(glyphs::MenuGlyph::Append), "新增");
        N1->addAction(glyphs::MenuItemIcon(glyphs::MenuGlyph::Edit), "修改");
        N1->addSeparator();
        N1->addAction(glyphs::MenuItemIcon(glyphs::MenuGlyph::Save), "保存");
        new TXPBarMenu(this);
        connect(Nappend, &QAction::triggered, this, [this] { ++appendRuns; });
    }
    QAction* Nappend;
    int appendRuns = 0;
    // Shared by all instances, so the count can still be read when the windows are gone. It
    // carries over from test to test, and a test that checks it must set it to 0 first.
    inline static int closeHandlerRuns = 0;

  protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeHandlerRuns;
        event->accept();
    }
};

// Holds the main window by pointer, not as a member, so that a test can delete it early and look
// at what went with it.
class MainWindowTest : public ::testing::Test, protected ClerkHands {
  protected:
    void SetUp() override {
        frame_ = new TMainFrm(databases_);
        // Set before any window is opened, so that both ways of opening a customer window, the
        // menu item and OpenCustomer, get a ChildWithMenu. The quotation window has no such
        // replacement here.
        frame_->SetCustomerWindowFactory([this](TMainFrm&) {
            // The QPointer follows the newest window and turns null when that window is deleted.
            // With two windows open, the first is no longer tracked.
            lastCustomer_ = new ChildWithMenu;
            return lastCustomer_.data();
        });
        frame_->show();
        QApplication::setActiveWindow(frame_);
        QApplication::processEvents();
    }
    // A test that has deleted the window itself must leave frame_ null; deleting null does
    // nothing.
    void TearDown() override { delete frame_; }

    // Calls the click handler directly, without going through the menu as Choose does. Pending
    // events are then run so that activation and the bar have settled before the caller looks.
    QMdiSubWindow* OpenCustomer() {
        frame_->NcustomerClick();
        QApplication::processEvents();
        return frame_->Workspace()->activeSubWindow();
    }
    QMdiSubWindow* OpenQuotation() {
        frame_->NquotationClick();
        QApplication::processEvents();
        return frame_->Workspace()->activeSubWindow();
    }

    InstalledPrompts prompts_;
    // The main window is built on this in SetUp and deleted in TearDown, before the fixture's
    // members are destroyed, so the databases outlive it.
    Databases databases_ = Databases::File();
    TMainFrm* frame_ = nullptr;
    QPointer<ChildWithMenu> lastCustomer_;
};

TEST_F(MainWindowTest, StartsWithItsSettings) {
    EXPECT_EQ(frame_->objectName(), "MainFrm");
    EXPECT_EQ(frame_->windowTitle(), "樣品報價系統");
    EXPECT_EQ(frame_->pos(), QPoint(280, 105));
    // Two 4-pixel borders take 8 from the width, 656 to 648. The borders and the 19-pixel caption
    // take 27 from the height, 526 to 499.
    EXPECT_EQ(frame_->size(), QSize(648, 499)) << "656 x 526 less the classic frame";
    EXPECT_EQ(frame_->menuBar()->height(), 19) << "the classic menu line";
    // The workspace and the status bar together: from 19, below the menu line, 480 more pixels
    // reach the full height of 499.
    const QRect client =
        frame_->centralWidget()->geometry().united(frame_->statusBar()->geometry());
    EXPECT_EQ(client, QRect(0, 19, 648, 480)) << "the client area below the menu bar";
    const Qt::WindowFlags flags = frame_->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    // A window of fixed size would have equal minimum and maximum sizes.
    EXPECT_NE(frame_->minimumSize(), frame_->maximumSize()) << "sizeable";
    // QFont::family gives the family asked for, so this holds even where the font is not
    // installed.
    EXPECT_EQ(frame_->font().family(), "MS Sans Serif");
    EXPECT_EQ(frame_->font().pixelSize(), 11);
    EXPECT_EQ(frame_->palette().color(QPalette::Window), frame_->palette().color(QPalette::Button));

    auto* status = Control<QStatusBar>(frame_, "StatusBar1");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->height(), 19);
    EXPECT_TRUE(status->currentMessage().isEmpty());
    // QRect::bottom is top + height - 1, so a bar flush with the window's lower edge ends at 498
    // in a window 499 high.
    EXPECT_EQ(status->geometry().bottom(), frame_->height() - 1);
    auto* image = Control<QLabel>(frame_, "Image1");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_EQ(image->geometry(), frame_->Workspace()->geometry()) << "the same client area";
    EXPECT_TRUE(frame_->Workspace()->subWindowList().isEmpty());
    EXPECT_NE(qobject_cast<BarMenuStyle*>(frame_->menuBar()->style()), nullptr);
}

struct MenuItemCase {
    const char* name;
    const char* caption = "";  // empty for a separator
    QSize glyph{};             // empty for an item without one
};

struct MenuCase {
    const char* name;
    int group;  // where the menu stands when a child's menu joins the bar
    std::vector<MenuItemCase> items;
};

// Checks the menus against a table in which an empty caption means a separator and an empty glyph
// size means no icon. Group 1 is left free for a child's menu.
TEST_F(MainWindowTest, MenusHoldTheirItemsInOrder) {
    EXPECT_EQ(BarCaptions(*frame_), kOwnBar);
    const MenuCase menus[] = {
        {.name = "N1",
         .group = 0,
         .items = {{.name = "Nlogin", .caption = "登入", .glyph = {16, 16}},
                   {.name = "N3"},
                   {.name = "Nexit", .caption = "退出", .glyph = {14, 15}}}},
        {.name = "N5",
         .group = 2,
         .items = {{.name = "Ncustomer", .caption = "客戶資料維護"},
                   {.name = "Nmuster", .caption = "樣品單維護"},
                   {.name = "Nquotation", .caption = "報價單維護"}}},
        {.name = "N9",
         .group = 3,
         .items = {{.name = "Neditpass", .caption = "修改密碼"},
                   {.name = "Nloginoff", .caption = "注銷"},
                   {.name = "nn"},
                   {.name = "Nabout", .caption = "關於..."}}},
    };
    for (const auto& [menuName, group, items] : menus) {
        auto* menu = Control<QMenu>(frame_, menuName);
        ASSERT_NE(menu, nullptr) << menuName;
        EXPECT_EQ(GroupIndex(menu->menuAction()), group) << menuName;
        EXPECT_NE(qobject_cast<BarMenuStyle*>(menu->style()), nullptr) << menuName;
        // Asserted, not just expected, because the loop below indexes the actions by the table's
        // positions.
        ASSERT_EQ(menu->actions().size(), static_cast<qsizetype>(items.size())) << menuName;
        for (size_t i = 0; i < items.size(); ++i) {
            QAction* item = menu->actions().at(static_cast<qsizetype>(i));
            SCOPED_TRACE(items[i].name);
            EXPECT_EQ(item->objectName(), items[i].name);
            EXPECT_EQ(item->isSeparator(), QString(items[i].caption).isEmpty());
            EXPECT_EQ(item->text(), items[i].caption);
            EXPECT_TRUE(item->shortcut().isEmpty());
            // A default QSize is -1 x -1, which counts as empty, so table rows without a glyph
            // expect a null icon.
            EXPECT_EQ(item->icon().isNull(), items[i].glyph.isEmpty());
            if (!items[i].glyph.isEmpty()) {
                // actualSize never reports more than the icon's own pixmap has. Asking for 32 x 32
                // thus gives the drawn size, such as 14 x 15 for Nexit.
                EXPECT_EQ(item->icon().actualSize(QSize(32, 32)), items[i].glyph);
            }
        }
    }
}

// The items are chosen one after another in the same main window, so a window opened by one of
// them would also fail the checks of those after it.
TEST_F(MainWindowTest, ItemsWithoutACommandChangeNothing) {
    for (const char* name : {"Nlogin", "Nexit", "Nmuster", "Neditpass", "Nloginoff", "Nabout"}) {
        Choose(frame_, name);
        EXPECT_TRUE(frame_->isVisible()) << name << ": 退出 does not end the program";
        EXPECT_TRUE(frame_->Workspace()->subWindowList().isEmpty()) << name;
        EXPECT_EQ(BarCaptions(*frame_), kOwnBar) << name;
    }
    EXPECT_TRUE(prompts_.log->Log().isEmpty());
}

TEST_F(MainWindowTest, EachChoiceOpensAnotherWindowOverTheTopLeftCorner) {
    Choose(frame_, "Ncustomer");
    QMdiSubWindow* first = frame_->Workspace()->activeSubWindow();
    Choose(frame_, "Ncustomer");
    QMdiSubWindow* second = frame_->Workspace()->activeSubWindow();
    Choose(frame_, "Nquotation");
    QMdiSubWindow* quotation = frame_->Workspace()->activeSubWindow();

    ASSERT_EQ(frame_->Workspace()->subWindowList().size(), 3);
    EXPECT_NE(first, second);
    // StackingOrder lists the windows from the bottom up, so the last one is on top.
    EXPECT_EQ(frame_->Workspace()->subWindowList(QMdiArea::StackingOrder).last(), quotation);
    for (QMdiSubWindow* child : {first, second, quotation}) {
        // Every window gets the same place and size. Qt's own placement could put later ones
        // elsewhere, so the corner is checked for all three.
        EXPECT_EQ(child->geometry(), QRect(0, 0, 550, 450));
        EXPECT_TRUE(child->isVisible());
        const Qt::WindowFlags flags = child->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
        EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    }
    EXPECT_EQ(first->widget()->windowTitle(), "客戶基本資料維護");
    EXPECT_EQ(quotation->widget()->windowTitle(), "報價基本資料維護");
}

TEST_F(MainWindowTest, TheActiveChildsMenuJoinsTheBarByGroupIndex) {
    QMdiSubWindow* customer = OpenCustomer();
    EXPECT_EQ(BarCaptions(*frame_), kMergedBar);

    QMdiSubWindow* quotation = OpenQuotation();
    EXPECT_EQ(BarCaptions(*frame_), kOwnBar) << "the quotation window has no menu";

    // Going back to a window that is already open must bring its menu back: the bar follows
    // activation, not just opening.
    frame_->Workspace()->setActiveSubWindow(customer);
    QApplication::processEvents();
    EXPECT_EQ(BarCaptions(*frame_), kMergedBar);

    // The merged item stays the child's: choosing it runs the child's command.
    QAction* edit = frame_->menuBar()->actions().at(1);
    // Item 0 is Nappend, whose triggered signal raises appendRuns in the window that owns it.
    edit->menu()->actions().at(0)->trigger();
    EXPECT_EQ(lastCustomer_->appendRuns, 1);

    customer->close();
    // processEvents does not deliver deferred deletions, so they are sent explicitly here. Without
    // this the closed window could still exist when lastCustomer_ is checked. The customer pointer
    // must not be used after this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(BarCaptions(*frame_), kOwnBar);
    EXPECT_TRUE(lastCustomer_.isNull()) << "closing a child frees it";
    EXPECT_EQ(frame_->Workspace()->activeSubWindow(), quotation);

    quotation->close();
    QApplication::processEvents();
    EXPECT_EQ(BarCaptions(*frame_), kOwnBar);
}

// The child is hidden but not closed, so its menu has to leave the bar while the window still
// exists.
TEST_F(MainWindowTest, AHiddenChildTakesItsMenuOutOfTheBar) {
    QMdiSubWindow* customer = OpenCustomer();
    customer->hide();
    QApplication::processEvents();
    EXPECT_EQ(BarCaptions(*frame_), kOwnBar);
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgramAndFreesChildrenWithoutTheirHandlers) {
    OpenCustomer();
    OpenCustomer();
    // Clears what earlier tests in the same process have counted, since the counter is static.
    ChildWithMenu::closeHandlerRuns = 0;
    // While this window is visible, Qt's rule of quitting when the last window closes does not
    // apply, so the loop ends only if closing the main window ends it.
    QWidget lookup;  // a window of the program outside the workspace, still up
    lookup.show();
    // Turned false only by the five-second timer, which also quits the loop. A close that does not
    // end the program then shows as a failed check and not as a hang.
    bool endedByItself = true;
    // Queued so that the close runs inside exec; a quit requested before the loop starts would
    // have no effect on it.
    QTimer::singleShot(0, frame_, [this] { frame_->close(); });
    QTimer::singleShot(5000, [&endedByItself] {
        endedByItself = false;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_TRUE(endedByItself);
    // Read before the main window is deleted: the count shows that closing it sent no close event
    // to either child.
    EXPECT_EQ(ChildWithMenu::closeHandlerRuns, 0);
    EXPECT_TRUE(prompts_.log->Log().isEmpty()) << "no question is asked";
    QPointer<ChildWithMenu> child = lastCustomer_;
    delete frame_;
    // Keeps TearDown from deleting the window a second time.
    frame_ = nullptr;
    EXPECT_TRUE(child.isNull());
}

TEST_F(MainWindowTest, Screenshots) {
    testkit::SaveScreenshot(frame_->grab().toImage(), "main_window.png");
    const std::vector<std::pair<const char*, const char*>> menus = {{"N1", "main_menu_file.png"},
                                                                    {"N5", "main_menu_basic.png"},
                                                                    {"N9", "main_menu_system.png"}};
    for (const auto& [name, file] : menus) {
        // Each menu is opened, grabbed together with the window and closed again before the next,
        // so no picture shows two.
        QMenu* menu =
            testkit::OpenBarMenu(frame_->menuBar(), Control<QMenu>(frame_, name)->menuAction());
        ASSERT_NE(menu, nullptr) << name << " did not open";
        testkit::SaveScreenshot(testkit::GrabWithPopup(frame_, menu), file);
        testkit::CloseBarMenus(frame_->menuBar());
    }
    // The customer window is opened last so that it is the active one and its menu is in the bar.
    // In the other order, index 1 below would be 基本資料(&M).
    OpenQuotation();
    OpenCustomer();
    testkit::SaveScreenshot(frame_->grab().toImage(), "main_window_children.png");
    QMenu* edit = testkit::OpenBarMenu(frame_->menuBar(), frame_->menuBar()->actions().at(1));
    ASSERT_NE(edit, nullptr) << "編輯(&E) did not open";
    // Highlights the first item so that the picture also shows how a selected entry is drawn.
    edit->setActiveAction(edit->actions().at(0));
    testkit::SaveScreenshot(testkit::GrabWithPopup(frame_, edit), "main_menu_edit_merged.png");
    testkit::CloseBarMenus(frame_->menuBar());
}

}  // namespace
