// Main without a mouse: from each window's first focus, where the focus goes key by key (Tab
// round every control and back, out of every grid, the quotation window's pages, the lookup
// window), and what the command keys do wherever the focus is.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <functional>

#include "controls/TDBGrid.h"
#include "shell/main_window_rig.h"

namespace {

constexpr QKeyCombination kTab{Qt::Key_Tab};
constexpr QKeyCombination kBacktab{Qt::SHIFT | Qt::Key_Backtab};
constexpr QKeyCombination kNoCell{};

// One key, pressed `times` times, and the control that holds the focus afterwards (a drop-down
// box holds it through its text box); for a grid, the cell that is current.
struct Step {
    QKeyCombination key;
    int times;
    const char* focus;
    int row = -1;
    int column = -1;
};

class KeyboardTest : public MainWindowRig {
  protected:
    static void Press(QKeyCombination key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Key(key.key(), key.keyboardModifiers());
        }
    }

    // Runs the steps from where the focus is, checking each.
    static void Walk(QWidget* window, std::initializer_list<Step> steps) {
        int n = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE("step " + std::to_string(++n) + " to " + step.focus);
            Press(step.key, step.times);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            auto* expected = window->findChild<QWidget*>(QString::fromLatin1(step.focus));
            ASSERT_NE(expected, nullptr);
            EXPECT_TRUE(focus == expected || expected->isAncestorOf(focus))
                << "the focus is on " << focus->metaObject()->className() << " "
                << focus->objectName().toStdString();
            if (step.row >= 0) {
                const QModelIndex cell = static_cast<QTableView*>(expected)->currentIndex();
                EXPECT_EQ(cell.row(), step.row);
                EXPECT_EQ(cell.column(), step.column);
            }
        }
    }
};

// Five customers of eleven shown columns: 55 cells, walked row by row.
TEST_F(KeyboardTest, TabGoesRoundTheCustomerWindowAndThroughItsGrid) {
    QWidget* window = Open("Ncustomer");
    Walk(window, {
                     {kTab, 1, "Edtaddress"},
                     {kTab, 1, "DBGrid1", 0, 0},
                     {kTab, 10, "DBGrid1", 0, 10},
                     {kTab, 1, "DBGrid1", 1, 0},
                     {kTab, 43, "DBGrid1", 4, 10},
                     {kTab, 1, "DBEdit1"},  // the only editor enabled before New or Edit
                     {kTab, 1, "edtname"},
                     {kBacktab, 1, "DBEdit1"},
                     {kBacktab, 1, "DBGrid1", 4, 10},
                     {kBacktab, 11, "DBGrid1", 3, 10},
                     {kBacktab, 43, "DBGrid1", 0, 0},
                     {kBacktab, 1, "Edtaddress"},
                     {kBacktab, 1, "edtname"},
                 });
    // New opens every editor; Tab goes through them in their order.
    Walk(window, {
                     {Qt::CTRL | Qt::Key_N, 1, "DBEdit2"},
                     {kTab, 8, "DBEdit11"},
                     {kTab, 1, "DBComboBox1"},
                     {kTab, 1, "DBEdit10"},
                     {kTab, 1, "edtname"},
                     {kBacktab, 1, "DBEdit10"},
                 });
}

// The input page at first: the lookup button, the name box, an empty line grid and the page
// tabs; the find page's search panel and grids after Ctrl+PageUp.
TEST_F(KeyboardTest, TabGoesRoundBothPagesOfTheQuotationWindow) {
    QWidget* window = Open("Nquotation");
    Walk(window, {
                     {kTab, 1, "DBEdit2"},
                     {kTab, 1, "DBGrid3"},
                     {kTab, 1, "qt_tabwidget_tabbar"},
                     {kTab, 1, "BtnCustNoFind"},
                     {kBacktab, 1, "qt_tabwidget_tabbar"},
                     {kBacktab, 1, "DBGrid3"},
                     {kBacktab, 1, "DBEdit2"},
                     {kBacktab, 1, "BtnCustNoFind"},
                     {Qt::CTRL | Qt::Key_PageUp, 1, "EdtQuotationNumber"},
                     {kTab, 1, "BtnFind"},
                     {kTab, 1, "EdtCustNo"},
                     {kTab, 1, "DBGrid1"},
                     {kTab, 1, "DBGrid2"},
                     {kTab, 1, "qt_tabwidget_tabbar"},
                     {kTab, 1, "EdtQuotationNumber"},
                     {kBacktab, 1, "qt_tabwidget_tabbar"},
                     {Qt::CTRL | Qt::Key_PageDown, 1, "BtnCustNoFind"},
                     {Qt::CTRL | Qt::Key_PageDown, 1, "EdtQuotationNumber"},  // round again
                 });
    // S001 has two quotations, the first of two lines and the second of one; eleven shown
    // columns in each grid. Walking the headers makes the last one current.
    Walk(window, {{kTab, 2, "EdtCustNo"}});
    Type("S001");
    Walk(window, {
                     {kBacktab, 1, "BtnFind"},
                     {Qt::Key_Space, 1, "BtnFind"},
                     {kTab, 2, "DBGrid1", 0, 0},
                     {kTab, 21, "DBGrid1", 1, 10},
                     {kTab, 1, "DBGrid2", 0, 0},
                     {kTab, 10, "DBGrid2", 0, 10},
                     {kTab, 1, "qt_tabwidget_tabbar"},
                     {Qt::CTRL | Qt::Key_PageDown, 1, "BtnCustNoFind"},
                     {kTab, 2, "DBGrid3", 0, 0},
                     {kTab, 10, "DBGrid3", 0, 10},
                     {kTab, 1, "qt_tabwidget_tabbar"},
                     {kTab, 1, "BtnCustNoFind"},
                     // New opens the header's boxes, which Tab then walks in their order.
                     {Qt::CTRL | Qt::Key_N, 1, "BtnCustNoFind"},
                     {kBacktab, 1, "DBEdit1"},
                     {kTab, 2, "DBEdit3"},
                     {kTab, 1, "DBComboBox5"},
                     {kTab, 5, "DBEdit4"},
                     {kTab, 3, "DBEdit7"},
                     {kTab, 1, "DBEdit2"},
                 });
}

// Enter and Space pick the lookup window's current customer, as a click on it does; Tab walks
// the grid, the window's only control, and past its last cell comes back to it.
TEST_F(KeyboardTest, EnterAndSpacePickACustomerInTheLookupWindow) {
    QWidget* quotation = Open("Nquotation");
    Press(Qt::Key_Space);  // on the lookup button, the window's first control
    auto* lookup = quotation->findChild<QWidget*>("CustmoterFindFrm");
    ASSERT_NE(lookup, nullptr);
    QApplication::setActiveWindow(lookup);
    auto* grid = lookup->findChild<QTableView*>("DBGrid1");
    grid->setFocus();
    const auto name = [quotation] { return quotation->findChild<QLineEdit*>("DBEdit2")->text(); };
    struct Pick {
        QKeyCombination key;
        const char* name;
    };
    const Pick picks[] = {
        {Qt::Key_Down, "大成五金"},    // moving alone picks nothing
        {Qt::Key_Return, "永昌包裝"},  // S002
        {Qt::Key_Down, "永昌包裝"},           {Qt::Key_Space, "華興塑膠"},  // S003
        {Qt::CTRL | Qt::Key_End, "華興塑膠"}, {Qt::Key_Enter, "聯合印刷"},  // S005, by the keypad
    };
    for (const Pick& pick : picks) {
        Press(pick.key);
        EXPECT_EQ(name(), QString(pick.name));
        EXPECT_EQ(QApplication::focusWidget(), grid) << "the pick keeps the lookup open";
    }
    EXPECT_EQ(grid->currentIndex().row(), 4);
    EXPECT_EQ(grid->currentIndex().column(), 14) << "last_date, the last of the fifteen columns";
    Walk(lookup, {{kTab, 1, "DBGrid1", 4, 14}, {kBacktab, 15, "DBGrid1", 3, 14}});
}

// Each command key presses its toolbar button wherever the focus is in the window: in a search
// box (where Ctrl+Z would otherwise undo the typing), an editor, the grid.
TEST_F(KeyboardTest, EachCommandKeyPressesItsButtonFromEveryKindOfControl) {
    const std::pair<QKeyCombination, const char*> keys[] = {
        {Qt::CTRL | Qt::Key_N, "BtnNew"},
        {Qt::CTRL | Qt::Key_E, "BtnEdit"},
        {Qt::CTRL | Qt::Key_D, "BtnDel"},
        {Qt::CTRL | Qt::Key_Z, "BtnUndo"},
        {Qt::CTRL | Qt::Key_S, "BtnSave"},
        {Qt::CTRL | Qt::Key_Home, "BtnTop"},
        {Qt::CTRL | Qt::Key_Up, "BtnBack"},
        {Qt::CTRL | Qt::Key_Down, "BtnNext"},
        {Qt::CTRL | Qt::Key_End, "BtnEnd"},
        {Qt::CTRL | Qt::Key_P, "BtnPrint"},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_E, "BtnExcel"},
    };
    prompts.log->SetDefaultAnswer(false);  // Delete asks, and is told no
    QWidget* customer = Open("Ncustomer");
    Button(customer, "BtnUndo")->setEnabled(true);  // as after the first New or Edit
    Button(customer, "BtnSave")->setEnabled(true);
    Control(customer, "DBComboBox1")->setEnabled(true);  // as after New or Edit
    for (const char* from : {"edtname", "DBEdit1", "DBComboBox1", "DBGrid1"}) {
        for (const auto& [key, button] : keys) {
            SCOPED_TRACE(std::string(from) + " " + button);
            Focus(Control(customer, from));
            Type("S");  // something for a box to undo
            QSignalSpy pressed(Button(customer, button), &QAbstractButton::clicked);
            Press(key);
            EXPECT_EQ(pressed.count(), 1);
            Press(Qt::CTRL | Qt::Key_Z);  // whatever the command began is taken back
        }
    }
}

// What the keys do, in the customer window: the rows, New's number, the questions; a disabled
// command's key does nothing; Ctrl+W and Ctrl+F4 close the window.
TEST_F(KeyboardTest, TheCommandKeysRunTheCustomerWindowsCommands) {
    QWidget* window = Open("Ncustomer");
    const auto number = [window] { return window->findChild<QLineEdit*>("DBEdit1")->text(); };
    struct Effect {
        QKeyCombination key;
        const char* number;
        const char* question;  // asked, and answered no
    };
    prompts.log->SetDefaultAnswer(false);
    const Effect effects[] = {
        {Qt::CTRL | Qt::Key_S, "S001", nullptr},  // Save is disabled until New or Edit
        {Qt::CTRL | Qt::Key_End, "S005", nullptr},
        {Qt::CTRL | Qt::Key_Up, "S004", nullptr},
        {Qt::CTRL | Qt::Key_Home, "S001", nullptr},
        {Qt::CTRL | Qt::Key_Down, "S002", nullptr},
        {Qt::CTRL | Qt::Key_D, "S002", "您確定要刪除這筆記錄嗎？"},
        {Qt::CTRL | Qt::Key_N, "S006", nullptr},
        {Qt::CTRL | Qt::Key_S, "S006", "您確定要保存這筆記錄嗎？"},
        {Qt::CTRL | Qt::Key_Z, "S005", nullptr},
    };
    for (const Effect& effect : effects) {
        SCOPED_TRACE(QKeySequence(effect.key).toString().toStdString());
        prompts.log->ClearLog();
        Press(effect.key);
        EXPECT_EQ(number(), QString(effect.number));
        EXPECT_EQ(prompts.log->Texts(),
                  effect.question ? QStringList{effect.question} : QStringList());
    }
    for (QKeyCombination close : {Qt::CTRL | Qt::Key_W, Qt::CTRL | Qt::Key_F4}) {
        QPointer<QWidget> closing(Open("Ncustomer"));
        Press(close);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closing.isNull()) << "closed and freed, as Exit does";
    }
    EXPECT_EQ(frame.Workspace()->subWindowList().size(), 1);
}

// The quotation window's toolbar keys act while its input page is open, wherever the focus is
// in the window: the page tabs, a header box, a line being typed; not on the find page.
TEST_F(KeyboardTest, TheQuotationWindowsToolbarKeysActOnItsInputPage) {
    QWidget* window = Open("Nquotation");
    QSignalSpy news(Button(window, "BtnNew"), &QAbstractButton::clicked);
    QSignalSpy saves(Button(window, "BtnSave"), &QAbstractButton::clicked);
    Press(Qt::CTRL | Qt::Key_PageUp);
    Walk(window, {{kTab, 1, "BtnFind"}, {Qt::Key_Space, 1, "BtnFind"}});  // the lines open
    Press(Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(news.count(), 0) << "the toolbar is not on the find page";
    Press(Qt::CTRL | Qt::Key_PageDown);
    Press(Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(news.count(), 1);
    ASSERT_TRUE(Control(window, "DBEdit1")->isEnabled()) << "New ran";
    prompts.log->SetDefaultAnswer(false);  // Save asks, and is told no: the row stays
    struct From {
        const char* control;
        std::function<void()> arrive;
    };
    const From froms[] = {
        {"DBEdit3", [&] { TypeInto(Control(window, "DBEdit3"), "Q1"); }},
        {"DBComboBox1", [&] { TypeInto(Control(window, "DBComboBox1"), "x"); }},
        {"DBGrid3",
         [&] {
             Focus(Control(window, "DBGrid3"));
             Type("7");  // a cell editor is open on the line
             ASSERT_NE(static_cast<TDBGrid*>(Control(window, "DBGrid3"))->CellEditor(), nullptr);
         }},
        {"qt_tabwidget_tabbar", [&] { Focus(Control(window, "qt_tabwidget_tabbar")); }},
    };
    for (const From& from : froms) {
        SCOPED_TRACE(from.control);
        from.arrive();
        const int before = saves.count();
        Press(Qt::CTRL | Qt::Key_S);
        EXPECT_EQ(saves.count(), before + 1);
        Button(window, "BtnSave")->setEnabled(true);  // a refused Save still greys the inputs
        for (const char* box : {"DBEdit3", "DBComboBox1"}) {
            Control(window, box)->setEnabled(true);
        }
    }
}

// The keys each window binds, none twice, and none the Alt key of a menu of the menu bar.
TEST_F(KeyboardTest, NoCommandKeyMeetsAnotherOrAMenusAltKey) {
    QWidget* customer = Open("Ncustomer");  // its "編輯(&E)" joins the bar
    QList<QKeySequence> menuKeys;
    for (QAction* menu : frame.menuBar()->actions()) {
        menuKeys << QKeySequence::mnemonic(menu->text());
    }
    EXPECT_EQ(menuKeys, QList<QKeySequence>({QKeySequence("Alt+F"), QKeySequence("Alt+E"),
                                             QKeySequence("Alt+M"), QKeySequence("Alt+H")}));
    const QStringList toolbarKeys = {"Ctrl+N",   "Ctrl+E",    "Ctrl+D",      "Ctrl+Z",
                                     "Ctrl+S",   "Ctrl+Home", "Ctrl+Up",     "Ctrl+Down",
                                     "Ctrl+End", "Ctrl+P",    "Ctrl+Shift+E"};
    const std::pair<QWidget*, QStringList> windows[] = {
        {customer, toolbarKeys},
        {Open("Nquotation"),  // the buttons that run a command there, and the page keys
         {"Ctrl+N", "Ctrl+S", "Ctrl+P", "Ctrl+Shift+E", "Ctrl+PgUp", "Ctrl+PgDown"}},
    };
    for (const auto& [window, expected] : windows) {
        QStringList bound;
        for (const QShortcut* shortcut : window->findChildren<QShortcut*>()) {
            bound << shortcut->key().toString();
            EXPECT_FALSE(menuKeys.contains(shortcut->key())) << bound.last().toStdString();
        }
        EXPECT_EQ(bound, expected) << window->objectName().toStdString();
    }
}

}  // namespace
