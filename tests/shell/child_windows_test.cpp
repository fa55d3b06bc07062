// The real customer and quotation windows in the main window's workspace: where the focus starts
// in each new one, the sizes their frames leave them, and switching between them by keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <memory>

#include "shell/main_window_rig.h"
#include "support/testkit/QtPrinters.h"
#include "support/testkit/Screens.h"

namespace {

class ChildWindowsTest : public MainWindowRig {};

TEST_F(ChildWindowsTest, EveryNewWindowStartsWithTheFocusOnItsFirstControl) {
    // The customer window's first control is its search box; the quotation window opens on its
    // input page, where the customer-number box waits for New and the lookup button comes next.
    struct Case {
        const char* menuItem;
        const char* firstControl;
    };
    const Case cases[] = {
        {"Ncustomer", "edtname"}, {"Ncustomer", "edtname"},        {"Nquotation", "BtnCustNoFind"},
        {"Ncustomer", "edtname"}, {"Nquotation", "BtnCustNoFind"},
    };
    int opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(++opened) + ": " + c.menuItem);
        QWidget* window = Open(c.menuItem);
        ASSERT_NE(window, nullptr);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), c.firstControl);
        EXPECT_EQ(focus, Control(window, c.firstControl));
    }
}

TEST_F(ChildWindowsTest, TheClerksFirstKeysLandInTheNewWindow) {
    Open("Ncustomer");
    QWidget* second = Open("Ncustomer");
    Type("S00");
    EXPECT_EQ(Control<QLineEdit>(second, "edtname")->text(), "S00");
    EXPECT_TRUE(Control(second, "BtnFind")->isEnabled()) << "the search box ran its command";

    QWidget* quotation = Open("Nquotation");
    Key(Qt::Key_Space);  // presses the lookup button
    EXPECT_NE(quotation->findChild<QWidget*>("CustmoterFindFrm"), nullptr);
}

// At the designed outer size of 550 x 450 the classic frame (4-pixel borders, a 19-pixel
// caption) leaves both windows 542 x 423. A child shows no menu line of its own (the customer
// window's menu joins the main window's bar), so the customer window's upper band, drawn 132
// high for 404, takes the 19 more.
TEST_F(ChildWindowsTest, FramesLeaveTheDesignedClientAreas) {
    QWidget* customer = Open("Ncustomer");
    EXPECT_EQ(customer->parentWidget()->size(), QSize(550, 450));
    EXPECT_EQ(customer->size(), QSize(542, 423));
    EXPECT_EQ(Control(customer, "Panel1")->height(), 151) << "the upper band";
    QWidget* quotation = Open("Nquotation");
    EXPECT_EQ(quotation->parentWidget()->size(), QSize(550, 450));
    EXPECT_EQ(Control(quotation, "PageControl1")->size(), QSize(542, 423));
    testkit::SaveScreenshot(frame.grab().toImage(), "child_windows_frames.png");
}

// What Qt itself writes into the windows comes from its own Traditional Chinese translations.
TEST_F(ChildWindowsTest, QtsOwnMenusReadInTraditionalChinese) {
    QWidget* customer = Open("Ncustomer");
    std::unique_ptr<QMenu> editing(
        Control<QLineEdit>(customer, "edtname")->createStandardContextMenu());
    ASSERT_FALSE(editing->actions().isEmpty());
    EXPECT_EQ(editing->actions().first()->text().section('\t', 0, 0), "復原(&U)");

    QStringList system;
    for (QAction* item : frame.Workspace()->activeSubWindow()->systemMenu()->actions()) {
        if (!item->isSeparator()) {
            system << item->text();
        }
    }
    EXPECT_EQ(system, QStringList({"還原(&R)", "移動(&M)", "大小(&S)", "最小化(&N)", "最大化(&X)",
                                   "留在頂端(&T)", "關閉(&C)"}));
}

TEST_F(ChildWindowsTest, CtrlF6StepsToTheNextChildWindowAndCtrlShiftF6Back) {
    QWidget* first = Open("Ncustomer");
    QWidget* second = Open("Nquotation");
    QWidget* third = Open("Ncustomer");
    const auto active = [this] { return frame.Workspace()->activeSubWindow()->widget(); };
    struct Step {
        Qt::KeyboardModifiers modifiers;
        QWidget* activeAfter;
    };
    // In the order the windows were opened, round from the last to the first.
    const Step steps[] = {
        {Qt::ControlModifier, first},
        {Qt::ControlModifier, second},
        {Qt::ControlModifier | Qt::ShiftModifier, first},
        {Qt::ControlModifier | Qt::ShiftModifier, third},
    };
    for (const Step& step : steps) {
        Key(Qt::Key_F6, step.modifiers);
        EXPECT_EQ(active(), step.activeAfter);
        EXPECT_TRUE(step.activeAfter->isAncestorOf(QApplication::focusWidget()))
            << "the keys follow the window";
    }
}

}  // namespace
