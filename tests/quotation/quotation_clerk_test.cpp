// A clerk at the quotation window: clicks, typed keys and picks, then what data.mdb holds.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>

#include "data/ShortDate.h"
#include "logic/RecordPrompts.h"
#include "support/output_readers.h"
#include "support/recording_output_dialogs.h"
#include "window_fixture.h"

using namespace RecordPrompts;

namespace {

class QuotationClerkTest : public QuotationWindowTest {
  protected:
    void Find(const QString& customer = {}) {
        ShowPage("QuotationFind");
        auto* box = Control<QLineEdit>("EdtCustNo");
        box->clear();
        TypeInto(box, customer);
        Click(Button("BtnFind"));
        testsupport::AwaitFetched(window->Data().ADODataSetMaster);  // the grids show them all
        testsupport::AwaitFetched(window->Data().ADODataSetDilate);
    }
    void New() {
        ShowPage("QuotationInput");
        Click(Button("BtnNew"));
    }
    // Picks a list entry with the arrow keys.
    void Pick(const char* list, int downPresses) {
        Focus(Control(list));
        for (int i = 0; i < downPresses; ++i) {
            Key(Qt::Key_Down);
        }
    }
};

}  // namespace

TEST_F(QuotationClerkTest, FindShowsTheHeadersAndTheLinesOfTheSelectedOneOnBothPages) {
    Find("S00");
    EXPECT_EQ(Rows(Grid("DBGrid1")), 4);
    EXPECT_EQ(Lines(Grid("DBGrid2")), QStringList({"S001/Q2026001/1", "S001/Q2026001/2"}));
    ClickCell(Grid("DBGrid1"), 2, 3);  // S002's header
    EXPECT_EQ(Lines(Grid("DBGrid2")), QStringList({"S002/Q2026002/1"}));
    EXPECT_EQ(Lines(Grid("DBGrid3")), QStringList({"S002/Q2026002/1"}));
    EXPECT_EQ(Edit("DBEdit1")->text(), "S002");
    EXPECT_EQ(Edit("DBEdit3")->text(), "Q2026002");
    EXPECT_EQ(Control<TDBComboBox>("DBComboBox1")->currentText(), "現金");
    EXPECT_EQ(NameShown(), "永昌包裝");
    EXPECT_FALSE(Edit("DBEdit1")->isEnabled()) << "Find leaves the inputs as they were";

    Find("S004");  // the quotation-number box plays no part
    TypeInto(Control("EdtQuotationNumber"), "Q2026001");
    Click(Button("BtnFind"));
    EXPECT_EQ(Shown(Grid("DBGrid1"), 0, 1), "Q2026003");
    EXPECT_EQ(Rows(Grid("DBGrid1")), 1);
}

TEST_F(QuotationClerkTest, ReadOnlyGridsTakeNoTyping) {
    Find();
    for (const char* name : {"DBGrid1", "DBGrid2"}) {
        ClickCell(Grid(name), 0, 3);
        Type("X");
        EXPECT_EQ(window->Data().ADODataSetMaster.State(), dsBrowse) << name;
        EXPECT_EQ(window->Data().ADODataSetDilate.State(), dsBrowse) << name;
    }
}

// The whole road of a new quotation: New, the header typed and picked, two lines typed into
// the input grid, Save.
TEST_F(QuotationClerkTest, NewQuotationWithTwoLinesReachesTheFile) {
    Find();
    New();
    EXPECT_EQ(NameShown(), "大成五金");
    TypeInto(Edit("DBEdit1"), "S00");
    EXPECT_EQ(NameShown(), "大成五金");
    Type("3");
    EXPECT_EQ(NameShown(), "華興塑膠");
    TypeInto(Edit("DBEdit3"), "Q2026020");
    Pick("DBComboBox5", 1);  // the first Down picks the first entry
    Pick("DBComboBox1", 3);
    Pick("DBComboBox2", 7);
    Pick("DBComboBox3", 1);
    Pick("DBComboBox4", 3);
    TypeInto(Edit("DBEdit4"), "TX");
    TypeInto(Edit("DBEdit5"), "0.05");
    TypeInto(Edit("DBEdit6"), ToShortDate(QDate(2026, 9, 1)));
    TypeInto(Edit("DBEdit7"), ToShortDate(QDate(2026, 10, 1)));

    TDBGrid* lines = Grid("DBGrid3");
    Focus(lines);
    Key(Qt::Key_Insert);
    ASSERT_EQ(Rows(lines), 1);
    EXPECT_EQ(Lines(lines), QStringList({"S003/Q2026020/"})) << "the new line carries the keys";
    ClickCell(lines, 0, 2);
    Type("1");
    Key(Qt::Key_Tab);
    Type("BOX-1");
    Key(Qt::Key_Down);  // the last line: a further one
    ASSERT_EQ(Rows(lines), 2);
    ClickCell(lines, 1, 2);
    Type("2");
    Key(Qt::Key_Tab);
    Type("BAG-2");

    Click(Button("BtnSave"));
    EXPECT_EQ(prompts.log->Texts(), QStringList({kSaveQuestion, kSaved}));
    EXPECT_EQ(
        File("Quomaster",
             "\"Cust_no\"||','||quotation_number||','||sales||','||pay_mode||','||pay_condition||"
             "','||consign_mode||','||money_type||','||tax_type||','||tax_rate")
            .last(),
        "S003,Q2026020,業務甲,國內T/T,其他(昆山),快遞,USD,TX,0.05");
    EXPECT_EQ(File("QuoDilate",
                   "\"Cust_no\"||'/'||quotation_number||'/'||serial_number||'/'||"
                   "name_number")
                  .mid(6),
              QStringList({"S003/Q2026020/1/BOX-1", "S003/Q2026020/2/BAG-2"}));
    EXPECT_EQ(window->Logic().AppendFlag(), 0);
    for (const char* name : {"DBEdit1", "DBEdit2", "DBEdit3", "DBComboBox1"}) {
        EXPECT_FALSE(Control(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(Button("BtnUndo")->isEnabled() && Button("BtnSave")->isEnabled());
}

TEST_F(QuotationClerkTest, LeavingTheCustomerNumberBoxRefiltersTheLines) {
    Find();
    New();
    EXPECT_EQ(Lines(Grid("DBGrid3")), QStringList());
    TypeInto(Edit("DBEdit1"), "S001");
    TypeInto(Edit("DBEdit3"), "Q2026001");
    EXPECT_EQ(Lines(Grid("DBGrid3")), QStringList()) << "the number has not left its box yet";
    Focus(Edit("DBEdit4"));
    EXPECT_EQ(Lines(Grid("DBGrid3")), QStringList({"S001/Q2026001/1", "S001/Q2026001/2"}));
    EXPECT_EQ(Lines(Grid("DBGrid2")), QStringList({"S001/Q2026001/1", "S001/Q2026001/2"}));
}

TEST_F(QuotationClerkTest, ChangedLineIsWrittenWhenItIsLeft) {
    Find("S004");
    ShowPage("QuotationInput");
    TDBGrid* lines = Grid("DBGrid3");
    ClickCell(lines, 0, 4);
    Type("PE-9");
    Key(Qt::Key_Down);
    EXPECT_EQ(File("QuoDilate", "standard").at(4), "PE-9");
}

TEST_F(QuotationClerkTest, LineGridTakesNoLinesBeforeFind) {
    New();
    Focus(Grid("DBGrid3"));
    Key(Qt::Key_Insert);
    Type("1");
    EXPECT_EQ(Rows(Grid("DBGrid3")), 0);
    EXPECT_FALSE(window->Data().ADODataSetDilate.Active());
}

TEST_F(QuotationClerkTest, SaveAnsweredWithCancelKeepsTheRowForTheNextSave) {
    New();
    TypeInto(Edit("DBEdit1"), "S005");
    TypeInto(Edit("DBEdit3"), "Q2026021");
    prompts.log->QueueAnswers({false});
    Click(Button("BtnSave"));
    EXPECT_EQ(File("Quomaster", "quotation_number").size(), 4);
    Click(Button("BtnSave"));
    EXPECT_EQ(prompts.log->Texts(), QStringList({kSaveQuestion, kModifyQuestion, kModified}));
    EXPECT_EQ(File("Quomaster", "quotation_number").last(), "Q2026021");
}

// BtnUndo among them: New enables it, yet it has no command.
TEST_F(QuotationClerkTest, ToolbarButtonsWithoutACommandDoNothing) {
    Find();
    New();
    TypeInto(Edit("DBEdit3"), "Q2026022");
    for (const char* name : {"BtnEdit", "BtnDel", "BtnUndo", "BtnTop", "BtnBack", "BtnNext",
                             "BtnEnd", "BtnPrint", "BtnExcel"}) {
        Click(Button(name));
        EXPECT_EQ(window->Data().ADODataSetMaster.State(), dsInsert) << name;
        EXPECT_EQ(Edit("DBEdit3")->text(), "Q2026022") << name;
    }
    EXPECT_TRUE(prompts.log->Log().isEmpty());
    EXPECT_EQ(File("Quomaster", "quotation_number").size(), 4);
}

TEST_F(QuotationClerkTest, NavigatorBarStaysDisabledThroughout) {
    const auto anyEnabled = [this] {
        auto* bar = Control<TDBNavigator>("DBNavigator1");
        EXPECT_EQ(bar->DataSource(), nullptr);
        int enabled = 0;
        for (int b = 0; b < kNavigateButtonCount; ++b) {
            EXPECT_TRUE(bar->Button(static_cast<TNavigateBtn>(b))->isVisible());
            enabled += bar->Button(static_cast<TNavigateBtn>(b))->isEnabled();
        }
        return enabled > 0;
    };
    EXPECT_FALSE(anyEnabled());
    Find();
    ShowPage("QuotationInput");
    EXPECT_FALSE(anyEnabled());
    New();
    EXPECT_FALSE(anyEnabled());
}

TEST_F(QuotationClerkTest, ClosingDiscardsWhatWasNotPosted) {
    Find();
    New();
    TypeInto(Edit("DBEdit1"), "S005");
    TypeInto(Edit("DBEdit3"), "Q2026023");
    Focus(Grid("DBGrid3"));
    Key(Qt::Key_Insert);
    ClickCell(Grid("DBGrid3"), 0, 3);
    Type("LOST");
    Click(Button("BtnExit"));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(prompts.log->Log().isEmpty());
    EXPECT_EQ(File("Quomaster", "quotation_number").size(), 4);
    EXPECT_EQ(File("QuoDilate", "name_number").size(), 6);
}

// Without data.mdb the window opens all the same, each failing part reported on its own; Find
// connects again once the file is there.
TEST_F(QuotationClerkTest, MissingFileIsReportedAndFindConnectsLater) {
    if (db.onServer()) {
        GTEST_SKIP() << "about the data.mdb file, which a workstation on the server never opens";
    }
    delete window;
    ASSERT_TRUE(QFile::remove(work.filePath("data.mdb")));
    prompts.log->ClearLog();
    window = new TQuotation(nullptr, databases);
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_EQ(prompts.log->Log().size(), 2) << "the connection, then the customer query";
    for (const Prompt& prompt : prompts.log->Log()) {
        EXPECT_EQ(prompt.kind, PromptKind::Error);
    }
    EXPECT_FALSE(window->CustomerQuery().Active());
    EXPECT_EQ(NameShown(), "");

    Click(Button("BtnCustNoFind"));
    auto* lookup = window->findChild<TCustmoterFindFrm*>();
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(prompts.log->Log().size(), 4);
    EXPECT_EQ(Rows(lookup->Grid()), 0);

    work.createDataMdb();
    prompts.log->ClearLog();
    ShowPage("QuotationFind");
    Control<QLineEdit>("EdtCustNo")->setText("S004");  // the lookup window has the keyboard
    Click(Button("BtnFind"));
    EXPECT_TRUE(prompts.log->Log().isEmpty());
    EXPECT_EQ(Rows(Grid("DBGrid1")), 1);
    EXPECT_EQ(NameShown(), "昆山精密");
    EXPECT_EQ(Rows(lookup->Grid()), 0) << "the lookup list is read once";
}

TEST_F(QuotationClerkTest, DateTheColumnCannotTakeKeepsTheFocus) {
    New();
    TypeInto(Edit("DBEdit6"), "2026/13/45");
    Focus(Edit("DBEdit7"));
    ASSERT_EQ(prompts.log->Log().size(), 1);
    EXPECT_EQ(prompts.log->Log()[0].kind, PromptKind::Error);
    EXPECT_EQ(QApplication::focusWidget(), Edit("DBEdit6"));
    EXPECT_EQ(Edit("DBEdit6")->selectedText(), "2026/13/45");
}

// The first line of a new quotation: the grid has no rows, yet a click chooses the column to
// type into, typing starts the line there, and Tab moves between the grid's cells without ever
// handing the keys to the header's boxes.
TEST_F(QuotationClerkTest, FirstLineOfANewQuotationIsTypedIntoTheColumnClicked) {
    Find();
    New();
    TypeInto(Edit("DBEdit1"), "S005");
    TypeInto(Edit("DBEdit3"), "Q2026030");
    TDBGrid* lines = Grid("DBGrid3");
    ASSERT_EQ(Rows(lines), 0);
    ClickCell(lines, 0, 2);  // under 序號
    Type("1");
    Key(Qt::Key_Tab);
    Type("BOX-1");
    const auto inTheGrid = [lines] {
        return lines->isAncestorOf(QApplication::focusWidget()) ||
               QApplication::focusWidget() == lines;
    };
    for (int cell = 3; cell < 10; ++cell) {  // on to the row's last cell, 總金額
        Key(Qt::Key_Tab);
        EXPECT_TRUE(inTheGrid()) << "Tab from cell " << cell << " handed the keys elsewhere";
    }
    Key(Qt::Key_Tab);  // past the last cell of the last row: on to the next control
    EXPECT_FALSE(inTheGrid());
    EXPECT_EQ(Edit("DBEdit1")->text(), "S005");
    EXPECT_EQ(Edit("DBEdit3")->text(), "Q2026030");

    Click(Button("BtnSave"));
    EXPECT_EQ(File("QuoDilate",
                   "\"Cust_no\"||'/'||quotation_number||'/'||serial_number||'/'||"
                   "name_number")
                  .mid(6),
              QStringList({"S005/Q2026030/1/BOX-1"}));
    EXPECT_EQ(File("Quomaster", "\"Cust_no\"||'/'||quotation_number").last(), "S005/Q2026030");
}

// A header the file refuses (its number is taken) takes none of its lines elsewhere and loses
// none: once its number is changed, it and its lines are stored under the new number.
TEST_F(QuotationClerkTest, RefusedHeaderKeepsItsLinesForTheNextSave) {
    Find();
    New();
    TypeInto(Edit("DBEdit1"), "S002");
    TypeInto(Edit("DBEdit3"), "Q2026002");  // S002 has this quotation already
    TDBGrid* lines = Grid("DBGrid3");
    Focus(lines);  // the grid shows S002's line of that number; the clerk adds one
    Key(Qt::Key_Insert);
    ClickCell(lines, 0, 3);
    Type("NEW-LINE");

    Click(Button("BtnSave"));
    ASSERT_EQ(prompts.log->Log().size(), 2) << "the question, then the refusal";
    EXPECT_EQ(prompts.log->Log()[1].kind, PromptKind::Error);
    EXPECT_EQ(File("QuoDilate", "name_number").size(), 6) << "no line under S002's quotation";
    EXPECT_EQ(File("QuoDilate", "name_number").at(3), "說明書 D-1");
    EXPECT_EQ(File("Quomaster", "quotation_number").size(), 4);
    EXPECT_EQ(window->Data().ADODataSetMaster.State(), dsInsert);
    EXPECT_EQ(window->Data().ADODataSetDilate.State(), dsBrowse) << "the line is held";
    EXPECT_EQ(Shown(lines, 0, 3), "NEW-LINE");

    EXPECT_TRUE(Edit("DBEdit3")->isEnabled()) << "a refused Save leaves the inputs to correct";
    Focus(Edit("DBEdit3"));
    Key(Qt::Key_End);
    Type("9");
    Focus(Edit("DBEdit4"));
    prompts.log->ClearLog();
    Click(Button("BtnSave"));
    EXPECT_EQ(prompts.log->Texts(), QStringList({kSaveQuestion, kSaved}));
    EXPECT_EQ(File("Quomaster", "\"Cust_no\"||'/'||quotation_number").last(), "S002/Q20260029");
    EXPECT_EQ(File("QuoDilate", "\"Cust_no\"||'/'||quotation_number||'/'||name_number").mid(6),
              QStringList({"S002/Q20260029/NEW-LINE"}));
}

// A line typed for a new header that 查詢 then drops is dropped with it: it lands under no other
// quotation, and the quotation that becomes current keeps exactly its own lines.
TEST_F(QuotationClerkTest, FindDropsTheNewHeaderWithItsLines) {
    Find();
    New();
    TypeInto(Edit("DBEdit1"), "S002");
    TypeInto(Edit("DBEdit3"), "Q-DROP");
    TDBGrid* lines = Grid("DBGrid3");
    Focus(lines);
    Key(Qt::Key_Insert);
    ClickCell(lines, 0, 3);
    Type("DROPPED");
    Key(Qt::Key_Down);  // left: the line is held for its header
    Find();
    EXPECT_TRUE(prompts.log->Log().isEmpty());
    EXPECT_EQ(File("QuoDilate", "name_number").size(), 6);
    EXPECT_EQ(File("Quomaster", "quotation_number").size(), 4);
    EXPECT_EQ(Lines(Grid("DBGrid2")), QStringList({"S001/Q2026001/1", "S001/Q2026001/2"}));

    New();  // a later quotation given the same number starts with no line
    TypeInto(Edit("DBEdit1"), "S002");
    TypeInto(Edit("DBEdit3"), "Q-DROP");
    Focus(Edit("DBEdit4"));
    EXPECT_EQ(Rows(lines), 0);
}

// Typed before the header has its numbers, a line is kept for it; Save says which number is
// missing, and stores nothing until it is typed.
TEST_F(QuotationClerkTest, LineTypedBeforeTheNumbersWaitsForThem) {
    Find();
    New();
    TDBGrid* lines = Grid("DBGrid3");
    ClickCell(lines, 0, 3);
    Type("EARLY");
    Key(Qt::Key_Down);
    EXPECT_EQ(File("QuoDilate", "name_number").size(), 6) << "no line without its numbers";
    Click(Button("BtnSave"));
    EXPECT_EQ(prompts.log->ErrorTexts(),
              QStringList({"ADODataSetMaster: Field 'Cust_no' must have a value."}));
    EXPECT_EQ(Lines(lines), QStringList({"//"})) << "the line stays on the screen";

    Focus(Edit("DBEdit1"));
    Type("S003");
    TypeInto(Edit("DBEdit3"), "Q2026040");
    Focus(Edit("DBEdit4"));
    EXPECT_EQ(Lines(lines), QStringList({"S003/Q2026040/"}));
    prompts.log->ClearLog();
    Click(Button("BtnSave"));
    EXPECT_EQ(prompts.log->Texts(), QStringList({kSaveQuestion, kSaved}));
    EXPECT_EQ(File("QuoDilate", "\"Cust_no\"||'/'||quotation_number||'/'||name_number").mid(6),
              QStringList({"S003/Q2026040/EARLY"}));
    EXPECT_EQ(File("Quomaster", "\"Cust_no\"||'/'||quotation_number").last(), "S003/Q2026040");
}

// The print and spreadsheet buttons do nothing until the firm turns them on; then the current
// quotation shows in a print preview and its lines are saved as a workbook. A header not saved
// yet has nothing to print.
TEST_F(QuotationClerkTest, PrintAndSpreadsheetButtonsWorkOnlyWhenTurnedOn) {
    const QString preview = work.filePath("preview.pdf");
    const QString saved = work.filePath("lines.xlsx");
    auto* dialogs = new testsupport::RecordingOutputDialogs(preview, saved);
    OutputDialogs::install(dialogs);
    Find("S00");
    ClickCell(Grid("DBGrid1"), 3, 1);  // S004's Q2026003, in RMB at 13%
    Click(Button("BtnPrint"));
    Click(Button("BtnExcel"));
    EXPECT_EQ(dialogs->titles, QStringList());
    EXPECT_EQ(dialogs->suggestions, QStringList());

    testsupport::TurnOnOutputToolbar(work.path());
    Click(Button("BtnPrint"));
    ASSERT_EQ(dialogs->titles, QStringList{"報價單 Q2026003"});
    const QString printed = outputtest::PdfPages(preview).join('\f');
    // 1500 + 500 = 2000.00; 13% of it 260.00; together 2260.00.
    for (const char* part : {"Q2026003", "昆山精密電子有限公司", "塑膠袋 E-5", "標籤 F-8", "0.05",
                             "2000.00", "260.00", "2260.00"}) {
        EXPECT_TRUE(printed.contains(QString::fromUtf8(part))) << part;
    }
    Click(Button("BtnExcel"));
    EXPECT_EQ(dialogs->suggestions, QStringList{"Q2026003.xlsx"});
    const QJsonArray rows =
        QJsonDocument::fromJson(outputtest::ReadBack("xlsx", saved).toUtf8())["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].toArray()[1].toArray()[1].toString(), "標籤 F-8");
    EXPECT_EQ(rows[2].toArray()[8].toArray()[1].toDouble(), 500);

    New();
    const qsizetype boxes = prompts.log->Log().size();
    Click(Button("BtnPrint"));
    ASSERT_EQ(prompts.log->Log().size(), boxes + 1);
    EXPECT_EQ(prompts.log->Log().last().text, "There is no saved quotation to print.");
    EXPECT_EQ(dialogs->titles.size(), 1) << "no preview of a header not saved";
}
