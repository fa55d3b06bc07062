// The edit box bound to a column: what it shows, how typing starts editing, when its text is
// written, and what happens to a text the column refuses.
#include <QClipboard>
#include <QImage>
#include <QSignalSpy>
#include <functional>

#include "controls/TDBEdit.h"
#include "controls_fixture.h"
#include "data/TCustomADODataSet.h"
#include "engine/DatabaseError.h"

namespace {

// The box is bound before a query is open, and the window is not shown here. Tests that need the
// keyboard focus call ShowWindow themselves; the others only read or set the text.
class DBEditTest : public ControlsTest {
  protected:
    void SetUp() override {
        name = Place(new TDBEdit(&window));
        name->SetDataSource(&source);
        name->SetDataField("cust_name");
        elsewhere = Place(new QLineEdit(&window));
    }

    // Binds the box to another column of another query text.
    void Rebind(const QString& sql, const QString& field) {
        // The column is chosen while the data set is still closed, so the opening that follows
        // fills the box from the right field.
        name->SetDataField(field);
        Open(sql);
    }

    TDBEdit* name = nullptr;
    QLineEdit* elsewhere = nullptr;  // an unbound box to move the focus to
};

TEST_F(DBEditTest, ShowsItsColumnAndSaysChangeExactlyWhenTheTextChanges) {
    QSignalSpy change(name, &TDBEdit::Change);
    struct Step {
        const char* what;
        std::function<void(TADOQuery&)> run;
        QString shown;
        int changes;
    };
    // The steps share one data set and each starts where the last one ended, so their order
    // matters. For example, "cancel" counts one change because the step before it had turned 永昌包裝
    // into 永昌.
    const Step steps[] = {
        {"open", [](TADOQuery& q) { q.Open(); }, "大成五金", 1},
        {"next row", [](TADOQuery& q) { q.Next(); }, "永昌包裝", 1},
        {"edit (state only)", [](TADOQuery& q) { q.Edit(); }, "永昌包裝", 0},
        {"field set by the program",
         [](TADOQuery& q) { q.FieldByName("cust_name").SetAsString("永昌"); }, "永昌", 1},
        {"cancel", [](TADOQuery& q) { q.Cancel(); }, "永昌包裝", 1},
        {"last row", [](TADOQuery& q) { q.Last(); }, "聯合印刷", 1},
        {"append", [](TADOQuery& q) { q.Append(); }, "", 1},
        {"cancel the new row", [](TADOQuery& q) { q.Cancel(); }, "聯合印刷", 1},
        {"refresh, same text", [](TADOQuery& q) { q.Refresh(); }, "聯合印刷", 0},
        {"close", [](TADOQuery& q) { q.Close(); }, "", 1},
    };
    query.SQL().Add("select * from customer");
    for (const Step& step : steps) {
        // Emptied before each step, so the count belongs to that step alone and not to the run so
        // far.
        change.clear();
        step.run(query);
        EXPECT_EQ(name->text(), step.shown) << step.what;
        EXPECT_EQ(change.count(), step.changes) << step.what;
        EXPECT_FALSE(name->HasPendingText()) << step.what << ": a shown value is not typed";
    }
}

// How a plain box of the same place, state and text draws that text from its first character.
QImage DrawnFromTheStart(const QLineEdit& box) {
    // Having the same parent gives the plain box the same inherited font and palette, so a
    // difference in the picture comes from the text's position or the box itself. It is never
    // shown; grab() draws it all the same.
    QLineEdit plain(box.text(), box.parentWidget());
    plain.setGeometry(box.geometry());
    plain.setEnabled(box.isEnabled());
    plain.setCursorPosition(0);
    return plain.grab().toImage();
}

// A value longer than the box is shown from its first character whenever the program puts it
// there, greyed or not: the cursor stands at the start and the box draws the text's beginning.
TEST_F(DBEditTest, AValueLongerThanTheBoxIsShownFromItsFirstCharacter) {
    ShowWindow();
    name->SetDataField("email");
    name->setFixedWidth(60);  // shows about six characters
    struct Step {
        const char* what;
        std::function<void(TADOQuery&, TDBEdit*)> run;
        QString shown;
    };
    // The same list runs twice, enabled and greyed, and each step builds on the row the step
    // before it left.
    const Step steps[] = {
        {"open", [](TADOQuery& q, TDBEdit*) { q.Open(); }, "wang@dacheng.com.tw"},
        {"next row", [](TADOQuery& q, TDBEdit*) { q.Next(); }, "lee@yongchang.com.tw"},
        {"field set by the program",
         [](TADOQuery& q, TDBEdit*) {
             q.Edit();
             q.FieldByName("email").SetAsString("sales.department@yongchang.com.tw");
         },
         "sales.department@yongchang.com.tw"},
        {"cancel", [](TADOQuery& q, TDBEdit*) { q.Cancel(); }, "lee@yongchang.com.tw"},
        {"last row", [](TADOQuery& q, TDBEdit*) { q.Last(); }, "lin@lianhe.com.tw"},
        {"refresh, same text", [](TADOQuery& q, TDBEdit*) { q.Refresh(); }, "lin@lianhe.com.tw"},
        {"new row, text set by the program as New sets its number",
         [](TADOQuery& q, TDBEdit* e) {
             // The text is set on the box and not on the field, which is a different way in from
             // the SetAsString step above.
             q.Append();
             e->setText("new.customer@example.com.tw");
         },
         "new.customer@example.com.tw"},
        {"cancel the new row", [](TADOQuery& q, TDBEdit*) { q.Cancel(); }, "lin@lianhe.com.tw"},
        {"closed and opened again",
         [](TADOQuery& q, TDBEdit*) {
             q.Close();
             q.Open();
         },
         "wang@dacheng.com.tw"},
    };
    query.SQL().Add("select * from customer");
    for (const bool enabled : {true, false}) {
        name->setEnabled(enabled);
        Focus(elsewhere);  // the box is only looked at, as a clerk reads a row
        for (const Step& step : steps) {
            step.run(query, name);
            const std::string what = step.what + std::string(enabled ? "" : ", greyed");
            EXPECT_EQ(name->text(), step.shown) << what;
            EXPECT_EQ(name->cursorPosition(), 0) << what;
            // Compares the pixels as well, since a cursor at 0 does not by itself prove that the
            // box has scrolled back to the start.
            EXPECT_TRUE(name->grab().toImage() == DrawnFromTheStart(*name)) << what;
        }
        // The last step leaves the data set open; closing it lets the greyed round begin with a
        // real "open" again.
        query.Close();
    }
    // The clerk's own typing still goes where the cursor is.
    name->setEnabled(true);
    query.Open();
    // The stored address has 19 characters, so after the two typed ones the cursor must stand at
    // 21, the end.
    TypeAfter(name, "XY");
    EXPECT_EQ(name->text(), "wang@dacheng.com.twXY");
    EXPECT_EQ(name->cursorPosition(), name->text().size());
}

TEST_F(DBEditTest, ADisabledBoxStillShowsItsColumn) {
    name->setEnabled(false);
    Open("select * from customer");
    // Both the opening and the move happen while the box is disabled, so the second row's name
    // shows that it still follows the data set.
    query.Next();
    EXPECT_EQ(name->text(), "永昌包裝");
}

TEST_F(DBEditTest, KeysThatChangeTheTextStartEditingTheRowAndOthersDoNot) {
    ShowWindow();
    Open("select * from customer");
    QApplication::clipboard()->setText("貼上");
    struct Case {
        const char* what;
        std::function<void(QLineEdit*)> press;
        TDataSetState state;
    };
    // Cut and copy replace the clipboard's text, so the paste case has to come before them to
    // insert 貼上.
    const Case cases[] = {
        {"a character", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_A); }, dsEdit},
        {"Backspace", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Backspace); }, dsEdit},
        {"Delete",
         [](QLineEdit* e) {
             // With the cursor at the end and nothing selected, Delete would have no character to
             // remove and the text would not change.
             e->home(false);
             QTest::keyClick(e, Qt::Key_Delete);
         },
         dsEdit},
        {"paste", [](QLineEdit* e) { QTest::keySequence(e, QKeySequence::Paste); }, dsEdit},
        {"cut",
         [](QLineEdit* e) {
             e->selectAll();
             QTest::keySequence(e, QKeySequence::Cut);
         },
         dsEdit},
        {"moving the cursor", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Home); }, dsBrowse},
        {"copy",
         [](QLineEdit* e) {
             // Selecting and copying leave the text as it was, so the row must stay in dsBrowse
             // although keys were pressed.
             e->selectAll();
             QTest::keySequence(e, QKeySequence::Copy);
         },
         dsBrowse},
    };
    for (const Case& c : cases) {
        Focus(name);
        c.press(name);
        EXPECT_EQ(query.State(), c.state) << c.what;
        // Puts the row back into dsBrowse; otherwise the cases that expect dsBrowse would see the
        // editing begun by an earlier one.
        query.Cancel();
    }
}

// The new row comes with the first change, and the cursor stays after what came in, so the
// next character follows it.
TEST_F(DBEditTest, TypingIntoAnEmptyDataSetStartsANewRow) {
    ShowWindow();
    QApplication::clipboard()->setText("貼上");
    const struct {
        const char* what;
        std::function<void(TDBEdit*)> first;
        // Text expected after the first change and then an "O". Were the cursor to return to the
        // start when the new row arrives, the first case would give "ON".
        QString shown;
    } cases[] = {
        {"a key", [](TDBEdit*) { Type("N"); }, "NO"},
        {"the context menu's paste", [](TDBEdit* e) { e->paste(); }, "貼上O"},
    };
    for (const auto& c : cases) {
        // Drops the row the previous case began, so that each case starts from an empty data set.
        query.Close();
        Open("select * from customer where cust_no = 'none'");
        Focus(name);
        // The paste case calls paste() directly, with no key press, so starting the row cannot
        // depend on a key event alone.
        c.first(name);
        EXPECT_EQ(query.State(), dsInsert) << c.what;
        Type("O");
        EXPECT_EQ(name->text(), c.shown) << c.what;
    }
}

TEST_F(DBEditTest, ACharacterTheColumnCannotHoldIsRefused) {
    ShowWindow();
    // The first row holds 0.05: with the cursor at the end, the refused "x" leaves it as it is and
    // the "1" makes it 0.051.
    Rebind("select * from Quomaster", "tax_rate");
    Focus(name);
    name->end(false);
    Type("x");
    EXPECT_EQ(name->text(), "0.05");
    EXPECT_EQ(query.State(), dsBrowse) << "a refused character starts no editing";
    Type("1");
    EXPECT_EQ(name->text(), "0.051");
    EXPECT_EQ(query.State(), dsEdit);
}

TEST_F(DBEditTest, EscapePutsBackTheValueAndSelectsTheWholeText) {
    ShowWindow();
    Open("select * from customer");
    Focus(name);
    Type("XYZ");
    Key(Qt::Key_Escape);
    EXPECT_EQ(name->text(), "大成五金");
    EXPECT_EQ(name->selectedText(), "大成五金");
    // Leaving the box writes any pending text, so an unchanged field afterwards shows that Escape
    // dropped the typed one as well as hiding it.
    Focus(elsewhere);
    EXPECT_EQ(Field("cust_name"), "大成五金") << "nothing is left to write";
}

TEST_F(DBEditTest, LeavingTheBoxWritesItsTextIntoTheRowWithoutPostingIt) {
    ShowWindow();
    Open("select * from customer");
    Focus(name);
    name->end(false);
    Type("X");
    EXPECT_EQ(Field("cust_name"), "大成五金") << "typing alone writes nothing yet";
    Focus(elsewhere);
    EXPECT_EQ(Field("cust_name"), "大成五金X");
    EXPECT_EQ(query.State(), dsEdit);
    // The field already has the new text, but the file keeps the old one until the row is posted.
    EXPECT_EQ(Stored("select cust_name from customer where cust_no = 'S001'"),
              QStringList{"大成五金"});
}

TEST_F(DBEditTest, APendingTextIsWrittenWhenTheDataSetGathersPendingTexts) {
    ShowWindow();
    struct Case {
        const char* what;
        std::function<void(TADOQuery&)> gather;
        const char* typed;
    };
    const Case cases[] = {
        {"Post", [](TADOQuery& q) { q.Post(); }, "P"},
        {"moving to another row", [](TADOQuery& q) { q.Next(); }, "N"},
        {"locating another row", [](TADOQuery& q) { q.Locate("cust_no", "S003"); }, "L"},
    };
    // The typed letters add up, because each case stores its own in S001 and the next one reopens
    // that row: 大成五金P, then 大成五金PN, then 大成五金PNL.
    QString expected = "大成五金";
    for (const Case& c : cases) {
        query.Close();
        Open("select * from customer");
        Focus(name);
        name->end(false);
        Type(c.typed);  // the box keeps the focus
        // The focus has not moved, so the text can reach the row only because the data set asks
        // for it.
        c.gather(query);
        expected += c.typed;
        EXPECT_EQ(Stored("select cust_name from customer where cust_no = 'S001'"),
                  QStringList{expected})
            << c.what;
    }
}

TEST_F(DBEditTest, TextSetByTheProgramCountsAsTyped) {
    name->SetDataField("cust_no");
    Open("select * from customer");
    query.Append();
    name->setText("S006");
    // Moving off the new row posts it, which is how S006 gets into the file without a call to
    // Post.
    query.First();
    EXPECT_EQ(Stored("select cust_no from customer where cust_no = 'S006'"), QStringList{"S006"});

    query.Append();  // nothing put into it: dropped when the data set moves on
    query.First();
    // Five sample customers and S006 make six; a stored blank row would make seven.
    EXPECT_EQ(Stored("select count(*) from customer"), QStringList{"6"});
}

TEST_F(DBEditTest, ATextTheColumnRefusesIsReportedAndTheBoxKeepsTheFocus) {
    ShowWindow();
    Rebind("select * from Quomaster", "quotation_date");
    Focus(name);
    name->selectAll();
    // Unlike the tax rate, the date column lets letters in while they are typed; the text is
    // refused as a whole when it is to be written.
    Type("abc");
    Focus(elsewhere);
    EXPECT_EQ(prompts.log->ErrorTexts(), QStringList{"'abc' is not a valid date."});
    // The attempt to leave fails: the box has the focus again with its text selected, so the next
    // typing replaces it.
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(name->selectedText(), "abc");
    // The row stays pending with the text: posting refuses it the same way and writes nothing.
    EXPECT_THROW(query.Post(), EDatabaseError);
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_EQ(Stored("select quotation_date from Quomaster where quotation_number = 'Q2026001'"),
              QStringList{"2026-06-01"});
}

TEST_F(DBEditTest, ATextColumnTakesNoMoreCharactersThanItHolds) {
    ShowWindow();
    // Another program stored a number longer than the column's width.
    testsupport::RunSqlScript(work.filePath("data.mdb"),
                              "insert into customer (cust_no) values ('S0000000012')");
    Rebind("select * from customer", "cust_no");
    Focus(name);
    name->selectAll();
    // Twelve letters are typed and the first ten stay, the width of cust_no.
    Type("ABCDEFGHIJKL");
    EXPECT_EQ(name->text(), "ABCDEFGHIJ");

    query.Last();
    // The stored number has 11 characters, one over the width: the limit applies to what is typed,
    // not to what is shown.
    EXPECT_EQ(name->text(), "S0000000012") << "a longer stored value is shown whole";

    query.First();
    name->SetMaxLength(4);
    name->selectAll();
    Type("ABCDEF");
    EXPECT_EQ(name->text(), "ABCD") << "a limit the window set wins";
}

// Cutting a text at the column's width keeps a character that takes two UTF-16 units (an
// emoji) whole or leaves it out; half of one would reach the file as "?".
TEST_F(DBEditTest, CuttingAtTheWidthNeverSplitsACharacter) {
    ShowWindow();
    Rebind("select * from customer", "cust_no");  // holds 10
    // Four UTF-8 bytes for one character, which takes two units in a QString.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        QString set;
        QString kept;
    } cases[] = {
        {"ABCDEFGH" + emoji, "ABCDEFGH" + emoji},
        {"ABCDEFGHI" + emoji, "ABCDEFGHI"},
        {"ABCDEFGHI" + emoji + "J", "ABCDEFGHI"},
    };
    for (const auto& c : cases) {
        query.First();
        query.Edit();
        name->setText(c.set);
        EXPECT_EQ(name->text(), c.kept);
        query.Post();
        // The test changes cust_no itself, so the row is read back by its place as the first one
        // and not looked up by number.
        EXPECT_EQ(Stored("select cust_no from customer limit 1"), QStringList{c.kept});
    }
    query.First();
    Focus(name);
    name->selectAll();
    // Nine digits and the emoji make 11 units again, this time arriving through paste instead of
    // setText.
    QGuiApplication::clipboard()->setText("123456789" + emoji);
    name->paste();
    EXPECT_EQ(name->text(), "123456789") << "pasted";
}

TEST_F(DBEditTest, FocusActivatesItsInputMethodAndLeavingRestoresTheDefault) {
    name->SetImeName(kChineseInputMethod);
    ShowWindow();
    Focus(elsewhere);
    // Showing the window and moving the focus may already have logged switches; clearing the log
    // leaves just the two calls made by entering and leaving the box.
    switcher.log->calls.clear();
    Focus(name);
    Focus(elsewhere);
    EXPECT_EQ(switcher.log->calls,
              (QStringList{"Activate 中文 (简体) - 微软拼音", "RestoreDefault"}));
    EXPECT_EQ(name->ImeName(), kChineseInputMethod);
}

}  // namespace
