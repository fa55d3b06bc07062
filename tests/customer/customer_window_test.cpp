// The customer window as a clerk uses it: real controls, clicks and typed keys, prompts
// answered by the test, and data.mdb read afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "MainUnt.h"
#include "controls/TDBComboBox.h"
#include "controls/TDBEdit.h"
#include "controls/TDBGrid.h"
#include "customer/CustomUnt.h"
#include "data/ShortDate.h"
#include "data/TADOQuery.h"
#include "engine/Databases.h"
#include "furniture/Prompts.h"
#include "support/clerk_hands.h"
#include "support/grid_hands.h"
#include "support/installed_services.h"
#include "support/output_readers.h"
#include "support/recording_output_dialogs.h"
#include "support/testkit/QtPrinters.h"
#include "support/testkit/Screens.h"
#include "support/working_database.h"

using namespace RecordPrompts;

namespace {

class CustomerWindowTest : public ::testing::Test, protected ClerkHands, protected GridHands {
  protected:
    // A customer window opened from the main window's menu, as a clerk opens it.
    TCustFrm* OpenFromMenu() {
        frame.show();
        frame.NcustomerClick();
        auto* window = qobject_cast<TCustFrm*>(frame.Workspace()->activeSubWindow()->widget());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }

    // Clicks into the box and types after its text, key by key, Chinese characters too.
    static void Type(QWidget* window, const char* box, const QString& text) {
        TypeAfter(Control<QLineEdit>(window, box), text);
    }
    QStringList File(const QString& column) { return db.column("customer", column); }

    testsupport::WorkingDatabase db;
    const testsupport::TempWorkDir& work = db.folder();
    Databases databases = Databases::Choose();  // after db, which may name the server
    InstalledPrompts prompts;
    TMainFrm frame{databases};
};

// Where a control stands in the window's client area.
QRect InWindow(const QWidget* window, const QWidget* control) {
    return {control->mapTo(window, QPoint(0, 0)), control->size()};
}

// Where a splitter's bar shows in the window's client area (its handle takes the mouse a pixel
// or so further).
QRect BarInWindow(const QWidget* window, const QSplitter* splitter) {
    const QWidget* handle = splitter->handle(1);
    const QRect bar = handle->contentsRect();
    return {handle->mapTo(window, bar.topLeft()), bar.size()};
}

TEST_F(CustomerWindowTest, LaysOutItsControlsAsDesigned) {
    TCustFrm* window = OpenFromMenu();
    EXPECT_EQ(window->windowTitle(), "客戶基本資料維護");
    // Its menu joins the main window's bar and takes no line of the window's own: under the
    // 4-pixel border and the 19-pixel caption the client area is 542 x 423.
    EXPECT_EQ(window->parentWidget()->size(), QSize(550, 450));
    EXPECT_EQ(window->geometry(), QRect(4, 23, 542, 423));
    EXPECT_FALSE(Control(window, "MainMenu1")->isVisible());

    // The layout is drawn for 542 x 404 from the top: toolbar 29, upper band 132, splitter 3,
    // editing panel 240. At 423 the band takes the 19 more: 151.
    struct Place {
        const char* name;
        QRect inWindow;
    };
    const Place frames[] = {
        {"ToolBar1", {0, 0, 542, 29}},      {"Panel1", {0, 29, 201, 151}},
        {"Panel3", {204, 29, 338, 151}},    {"Panel2", {0, 183, 542, 240}},
        {"edtname", {78, 46, 105, 21}},     {"BtnCancel", {112, 113, 65, 25}},
        {"DBEdit1", {86, 203, 43, 21}},     {"DBEdit3", {86, 232, 379, 21}},
        {"DBComboBox1", {86, 379, 83, 21}}, {"DBEdit10", {343, 379, 73, 21}},
    };
    for (const Place& p : frames) {
        EXPECT_EQ(InWindow(window, Control(window, p.name)), p.inWindow) << p.name;
    }
    // The bars the clerk drags.
    EXPECT_EQ(BarInWindow(window, Control<QSplitter>(window, "Splitter1")), QRect(201, 29, 3, 151));
    EXPECT_EQ(BarInWindow(window, Control<QSplitter>(window, "Splitter2")), QRect(0, 180, 542, 3));
    EXPECT_EQ(Control(window, "DBGrid1")->geometry(), Control(window, "Panel3")->contentsRect())
        << "the grid fills its panel";

    // Within their panels.
    const Place places[] = {
        {"edtname", {78, 17, 105, 21}},     {"Edtaddress", {78, 48, 107, 21}},
        {"BtnFind", {24, 84, 65, 25}},      {"BtnCancel", {112, 84, 65, 25}},
        {"DBEdit1", {86, 20, 43, 21}},      {"DBEdit2", {344, 20, 121, 21}},
        {"DBEdit3", {86, 49, 379, 21}},     {"DBEdit4", {86, 78, 379, 21}},
        {"DBEdit5", {86, 108, 67, 21}},     {"DBEdit6", {343, 108, 107, 21}},
        {"DBEdit7", {86, 137, 107, 21}},    {"DBEdit8", {343, 137, 105, 21}},
        {"DBEdit9", {86, 166, 121, 21}},    {"DBEdit11", {343, 166, 50, 21}},
        {"DBComboBox1", {86, 196, 83, 21}}, {"DBEdit10", {343, 196, 73, 21}},
    };
    for (const Place& p : places) {
        EXPECT_EQ(Control(window, p.name)->geometry(), p.inWindow) << p.name;
    }
    const std::pair<const char*, const char*> labels[] = {
        {"Label10", "公司簡稱    "}, {"Label2", "公司地址  "}, {"Label1", "客戶編號    "},
        {"Label5", "公司地址   "},   {"Label13", "E-mail"},    {"Label14", "維護日期    "},
    };
    for (const auto& [name, caption] : labels) {
        EXPECT_EQ(Control<QLabel>(window, name)->text(), caption) << name;
    }
    EXPECT_EQ(Control(window, "Label14")->pos(), QPoint(280, 200));
    EXPECT_EQ(Control(window, "Label14")->mapTo(window, QPoint(0, 0)), QPoint(280, 383));

    // Growing the window gives the width to the grid and the height to the upper band.
    window->parentWidget()->resize(window->parentWidget()->size() + QSize(100, 60));
    EXPECT_EQ(Control(window, "Panel1")->width(), 201);
    EXPECT_EQ(Control(window, "Panel3")->width(), 438);
    EXPECT_EQ(Control(window, "Panel2")->height(), 240);
    EXPECT_EQ(Control(window, "Panel1")->height(), 211);
    window->parentWidget()->resize(window->parentWidget()->size() - QSize(100, 60));
    EXPECT_EQ(Control(window, "Panel1")->height(), 151);

    // Start states: the number box and search boxes enabled, the rest of the editors off.
    EXPECT_TRUE(Control(window, "DBEdit1")->isEnabled());
    EXPECT_FALSE(Control(window, "DBEdit2")->isEnabled());
    EXPECT_FALSE(Control(window, "DBComboBox1")->isEnabled());
    EXPECT_FALSE(Control(window, "BtnFind")->isEnabled());
    EXPECT_FALSE(Control(window, "BtnSave")->isEnabled());
    EXPECT_EQ(Control<TDBComboBox>(window, "DBComboBox1")->Items(), QStringList({"業務甲"}));
    EXPECT_EQ(Control<QLineEdit>(window, "DBEdit1")->text(), "S001");

    // Tab order of the editing panel.
    QWidget* w = Control(window, "DBEdit1");
    QStringList order;
    for (int i = 0; i < 12; ++i) {
        order << w->objectName();
        w = w->nextInFocusChain();
        while (w->parentWidget() && !QString(w->objectName()).startsWith("DB")) {
            w = w->nextInFocusChain();
        }
    }
    EXPECT_EQ(order, QStringList({"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6",
                                  "DBEdit7", "DBEdit8", "DBEdit9", "DBEdit11", "DBComboBox1",
                                  "DBEdit10"}));

    auto* grid = Control<TDBGrid>(window, "DBGrid1");
    EXPECT_TRUE(grid->ReadOnly());
    ASSERT_EQ(grid->Columns().size(), 15);
    int hidden = 0;
    for (const TColumn& column : grid->Columns()) {
        hidden += !column.Visible;
    }
    EXPECT_EQ(hidden, 4);
    testkit::SaveScreenshot(window->parentWidget()->grab().toImage(), "customer_window.png");
}

// Splitter2 moves the border between the upper band and the editing panel; when the window
// itself changes height afterwards, the band takes the change and the editing panel keeps the
// height it was dragged to.
TEST_F(CustomerWindowTest, Splitter2MovesTheBorderBetweenTheBandAndTheEditingPanel) {
    TCustFrm* window = OpenFromMenu();
    auto* splitter = Control<QSplitter>(window, "Splitter2");
    QWidget* bar = splitter->handle(1);
    EXPECT_EQ(bar->cursor().shape(), Qt::SplitVCursor);
    QWidget* child = window->parentWidget();
    struct Step {
        const char* what;
        int drag;  // pixels the bar is dragged down
        int grow;  // pixels the window grows
        int band;  // the heights afterwards
        int editing;
    };
    const Step steps[] = {
        {"bar dragged up 40", -40, 0, 111, 280},
        {"window 50 taller", 0, 50, 161, 280},
        {"bar dragged down 100", 100, 0, 261, 180},
        {"window 80 shorter", 0, -80, 181, 180},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.drag != 0) {
            // Pressed on the bar, moved in two steps, released; the bar follows the mouse.
            const QPoint grip = bar->mapTo(window, bar->rect().center());
            auto at = [&](int dy) { return bar->mapFrom(window, grip + QPoint(0, dy)); };
            QTest::mousePress(bar, Qt::LeftButton, {}, at(0));
            QTest::mouseMove(bar, at(s.drag / 2));
            QTest::mouseMove(bar, at(s.drag));
            QTest::mouseRelease(bar, Qt::LeftButton, {}, at(s.drag));
        }
        child->resize(child->size() + QSize(0, s.grow));
        QApplication::processEvents();
        EXPECT_EQ(InWindow(window, Control(window, "Panel1")), QRect(0, 29, 201, s.band));
        EXPECT_EQ(Control(window, "Panel3")->height(), s.band);
        EXPECT_EQ(BarInWindow(window, splitter), QRect(0, 29 + s.band, 542, 3));
        EXPECT_EQ(InWindow(window, Control(window, "Panel2")),
                  QRect(0, window->height() - s.editing, 542, s.editing))
            << "along the bottom";
        EXPECT_EQ(InWindow(window, Control(window, "DBEdit1")),
                  QRect(86, window->height() - s.editing + 20, 43, 21));
    }
}

// Whatever happens to the window's size, its grid keeps the current row in sight, marked.
TEST_F(CustomerWindowTest, TheGridKeepsTheCurrentRowInSightAsTheWindowChangesSize) {
    QStringList more;
    for (int n = 6; n <= 40; ++n) {
        more << QString("('S%1', '客戶%1')").arg(n, 3, 10, QChar('0'));
    }
    db.run("INSERT INTO customer (cust_no, cust_name) VALUES " + more.join(", "));
    TCustFrm* window = OpenFromMenu();
    auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    auto* grid = Control<TDBGrid>(window, "DBGrid1");
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"maximised", [child] { child->showMaximized(); }},
        {"restored", [child] { child->showNormal(); }},
        {"made shorter", [child] { child->resize(550, 380); }},
        {"made taller", [child] { child->resize(550, 450); }},
        {"minimised", [child] { child->showMinimized(); }},
        {"restored", [child] { child->showNormal(); }},
    };
    const std::pair<const char*, int> moves[] = {{"BtnEnd", 39}, {"BtnBack", 38}};
    for (const auto& [button, row] : moves) {
        Click(window, button);
        ASSERT_EQ(window->Query()->RecNo(), row);
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(button) + ", " + change.what);
            change.apply();
            QApplication::processEvents();
            if (child->isMinimized()) {
                continue;  // the grid does not show
            }
            EXPECT_TRUE(RowInSight(grid, row))
                << "row at " << grid->rowViewportPosition(row) << " in a viewport of "
                << grid->viewport()->height();
            EXPECT_TRUE(IndicatorPainted(grid, row));
        }
    }
    testkit::SaveScreenshot(child->grab().toImage(), "customer_window_last_row.png");
}

TEST_F(CustomerWindowTest, AddingACustomerByToolbarAndTyping) {
    TCustFrm* window = OpenFromMenu();
    Click(window, "BtnNew");
    EXPECT_EQ(Control<QLineEdit>(window, "DBEdit1")->text(), "S006");
    EXPECT_EQ(Control<QLineEdit>(window, "DBEdit10")->text(), ToShortDate(QDate::currentDate()));
    Type(window, "DBEdit2", "新光紙業");
    Type(window, "DBEdit5", "吳先生");
    testkit::SaveScreenshot(window->parentWidget()->grab().toImage(), "customer_window_adding.png");
    Click(window, "BtnSave");
    EXPECT_EQ(prompts.log->Texts(), QStringList({kSaveQuestion, kSaved}));
    EXPECT_EQ(File("cust_no").last(), "S006");
    EXPECT_EQ(File("cust_name").last(), "新光紙業");
    EXPECT_EQ(File("linkman").last(), "吳先生");
    EXPECT_FALSE(Control(window, "DBEdit2")->isEnabled());
}

TEST_F(CustomerWindowTest, EditingAndDeletingFromTheMenus) {
    TCustFrm* window = OpenFromMenu();
    // The window's "編輯(&E)" stands in the main window's bar and runs the window's commands.
    QStringList bar;
    for (QAction* item : frame.menuBar()->actions()) {
        bar << item->text();
    }
    EXPECT_EQ(bar, QStringList({"檔案(&F)", "編輯(&E)", "基本資料(&M)", "系統(&H)"}));
    QMenu* editMenu = frame.menuBar()->actions()[1]->menu();
    ASSERT_TRUE(editMenu);
    QMenu* opened = testkit::OpenBarMenu(frame.menuBar(), frame.menuBar()->actions()[1]);
    testkit::SaveScreenshot(testkit::GrabWithPopup(&frame, opened),
                            "customer_window_edit_menu.png");
    testkit::CloseBarMenus(frame.menuBar());

    Choose(window, "Nedit");
    EXPECT_TRUE(Control(window, "DBEdit2")->isEnabled());
    Type(window, "DBEdit6", "-9");
    Choose(window, "Nsave");
    EXPECT_EQ(prompts.log->Texts(), QStringList({kModifyQuestion, kModified}));
    EXPECT_EQ(File("tel1").first(), "02-25112233-9");

    prompts.log->QueueAnswers({false});
    Choose(window, "N3");  // context menu: delete, answered Cancel
    EXPECT_EQ(File("cust_no").size(), 5);
    Choose(window, "Ndelte");
    EXPECT_EQ(File("cust_no").first(), "S002");
}

TEST_F(CustomerWindowTest, SearchingByNameAndAddress) {
    TCustFrm* window = OpenFromMenu();
    auto* query = window->Query();
    Type(window, "Edtaddress", "taipei");
    EXPECT_EQ(Control<QLineEdit>(window, "Edtaddress")->text(), "TAIPEI");  // typed in upper case
    EXPECT_TRUE(Control(window, "BtnFind")->isEnabled());
    Type(window, "edtname", "包裝");
    Click(window, "BtnFind");
    EXPECT_EQ(query->RecordCount(), 1);
    EXPECT_EQ(Control<QLineEdit>(window, "DBEdit1")->text(), "S002");
    Click(window, "BtnCancel");
    EXPECT_TRUE(Control<QLineEdit>(window, "edtname")->text().isEmpty());
    EXPECT_EQ(query->RecordCount(), 1);  // the grid keeps the last result
    Click(window, "BtnFind");
    EXPECT_EQ(query->RecordCount(), 5);
}

TEST_F(CustomerWindowTest, ClickingAGridRowWritesThePendingRow) {
    TCustFrm* window = OpenFromMenu();
    Click(window, "BtnEdit");
    Type(window, "DBEdit8", "x");
    ClickCell(Control<TDBGrid>(window, "DBGrid1"), 2, 1);
    EXPECT_EQ(Control<QLineEdit>(window, "DBEdit1")->text(), "S003");
    EXPECT_EQ(File("fax").first(), "02-25112234x");
    EXPECT_TRUE(prompts.log->Texts().isEmpty());
}

TEST_F(CustomerWindowTest, MissingFileShowsTwoErrorsAndOpensEmpty) {
    if (db.onServer()) {
        GTEST_SKIP() << "about the data.mdb file, which a workstation on the server never opens";
    }
    QFile::remove("data.mdb");
    TCustFrm* window = OpenFromMenu();
    ASSERT_EQ(prompts.log->Log().size(), 2);
    EXPECT_EQ(prompts.log->Log()[0].kind, PromptKind::Error);
    EXPECT_EQ(prompts.log->Log()[1].text, prompts.log->Log()[0].text);
    EXPECT_FALSE(window->Query()->Active());
    EXPECT_TRUE(Control<QLineEdit>(window, "DBEdit1")->text().isEmpty());
    EXPECT_FALSE(QFile::exists("data.mdb"));
    prompts.log->ClearLog();
    Click(window, "BtnNext");  // moving fails with the data set's error
    EXPECT_EQ(prompts.log->Texts(),
              QStringList({"ADOQuery1: Cannot perform this operation on a closed dataset."}));
    work.createDataMdb();
    Click(window, "BtnNew");  // New opens the data set again
    EXPECT_TRUE(window->Query()->Active());
    EXPECT_EQ(Control<QLineEdit>(window, "DBEdit1")->text(), "S006");
}

TEST_F(CustomerWindowTest, OldFormatFileNamesTheCommandThatConvertsIt) {
    if (db.onServer()) {
        GTEST_SKIP() << "about the data.mdb file, which a workstation on the server never opens";
    }
    QFile::remove("data.mdb");
    ASSERT_TRUE(QFile::copy(QUOTE_TESTDATA "/jet/states.mdb", "data.mdb"));
    QFile::setPermissions("data.mdb", QFile::ReadOwner | QFile::WriteOwner);
    OpenFromMenu();
    ASSERT_FALSE(prompts.log->Log().isEmpty());
    EXPECT_TRUE(prompts.log->Log()[0].text.contains("JetImport data.mdb"))
        << prompts.log->Log()[0].text.toStdString();
}

TEST_F(CustomerWindowTest, ExitClosesAndFreesTheWindow) {
    TCustFrm* window = OpenFromMenu();
    QPointer<TCustFrm> alive(window);
    Click(window, "BtnNew");
    Type(window, "DBEdit2", "不存");
    Click(window, "BtnExit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(File("cust_no").size(), 5);  // the pending row is dropped without a question
    EXPECT_TRUE(prompts.log->Texts().isEmpty());
    EXPECT_EQ(frame.menuBar()->actions().size(), 3);
}

}  // namespace

// The print and spreadsheet buttons do nothing until the firm turns them on; then the register
// shows in a print preview and is saved as a workbook of every customer.
TEST_F(CustomerWindowTest, PrintAndSpreadsheetButtonsWorkOnlyWhenTurnedOn) {
    const QString preview = work.filePath("preview.pdf");
    const QString saved = work.filePath("customers.xlsx");
    auto* dialogs = new testsupport::RecordingOutputDialogs(preview, saved);
    OutputDialogs::install(dialogs);
    TCustFrm* window = OpenFromMenu();
    Click(window, "BtnPrint");
    Click(window, "BtnExcel");
    EXPECT_EQ(dialogs->titles, QStringList());
    EXPECT_EQ(dialogs->suggestions, QStringList());

    testsupport::TurnOnOutputToolbar(work.path());
    Click(window, "BtnPrint");
    ASSERT_EQ(dialogs->titles, QStringList{"客戶基本資料維護"});
    const QString printed = outputtest::PdfPages(preview).join('\f');
    for (const char* part : {"客戶編號", "公司名稱", "S001", "大成五金股份有限公司", "S005",
                             "聯合印刷", "第1頁/共1頁"}) {
        EXPECT_TRUE(QString(printed).remove(' ').contains(QString::fromUtf8(part))) << part;
    }
    Click(window, "BtnExcel");
    EXPECT_EQ(dialogs->suggestions, QStringList{"customer.xlsx"});
    const QJsonArray rows =
        QJsonDocument::fromJson(outputtest::ReadBack("xlsx", saved).toUtf8())["rows"].toArray();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[5].toArray()[0].toArray()[1].toString(), "S005");
}
