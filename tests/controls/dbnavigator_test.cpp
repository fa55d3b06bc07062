// The navigator bar: which of its ten buttons can be used in each state, and what they do.
#include <functional>

#include "controls/TDBNavigator.h"
#include "controls_fixture.h"
#include "data/TCustomADODataSet.h"

namespace {

// The bar starts with no data source, so a test that wants it to work must call SetDataSource
// first. The window is not shown here: the buttons are pressed by call, not by mouse.
class NavigatorTest : public ControlsTest {
  protected:
    void SetUp() override { bar = Place(new TDBNavigator(&window)); }

    // One character a button, first to refresh: 1 for enabled.
    QString EnabledButtons() const {
        QString flags;
        // The cast relies on the button values running from 0 without gaps, in the order of the
        // flags.
        for (int i = 0; i < kNavigateButtonCount; ++i) {
            flags += bar->Button(static_cast<TNavigateBtn>(i))->isEnabled() ? '1' : '0';
        }
        return flags;
    }

    // click does nothing on a disabled button, so a press also respects the state the bar has set.
    void Press(TNavigateBtn button) { bar->Button(button)->click(); }

    TDBNavigator* bar = nullptr;
};

TEST_F(NavigatorTest, BoundToNoDataSourceEveryButtonStaysDisabled) {
    Open("select * from customer");
    EXPECT_EQ(EnabledButtons(), "0000000000");
    EXPECT_EQ(bar->Button(nbFirst)->objectName(), "nbFirst");
    EXPECT_EQ(bar->Button(nbRefresh)->objectName(), "nbRefresh");
    // The data set is open on row 0 and has a next row; only the disabled button keeps it there.
    Press(nbNext);
    EXPECT_EQ(query.RecNo(), 0);
}

TEST_F(NavigatorTest, ButtonsRunTheirOperationsAndFollowTheDataSetsState) {
    bar->SetDataSource(&source);
    EXPECT_EQ(EnabledButtons(), "0000000000") << "closed";
    Open("select * from customer");
    //                                  first prior next last insert delete edit post cancel refresh
    EXPECT_EQ(EnabledButtons(), "0011111001");
    struct Step {
        const char* what;
        TNavigateBtn button;
        int recNo;
        TDataSetState state;
        const char* enabled;
    };
    // Each step starts where the one before ended, so their order matters. With five rows, "last"
    // lands on index 4 and switches next and last off (1100...); "edit" then switches edit off and
    // post and cancel on (...0111).
    const Step steps[] = {
        {"next", nbNext, 1, dsBrowse, "1111111001"},
        {"last", nbLast, 4, dsBrowse, "1100111001"},
        {"edit", nbEdit, 4, dsEdit, "1100110111"},
        // Eof holds only while a move has run into the end: cancelling re-reads the row.
        {"cancel", nbCancel, 4, dsBrowse, "1111111001"},
        {"insert", nbInsert, 4, dsInsert, "1111110111"},
        {"cancel the new row", nbCancel, 4, dsBrowse, "1111111001"},
        {"prior", nbPrior, 3, dsBrowse, "1111111001"},
        {"first", nbFirst, 0, dsBrowse, "0011111001"},
    };
    for (const Step& step : steps) {
        Press(step.button);
        EXPECT_EQ(query.RecNo(), step.recNo) << step.what;
        EXPECT_EQ(query.State(), step.state) << step.what;
        EXPECT_EQ(EnabledButtons(), step.enabled) << step.what;
    }
    query.Close();
    EXPECT_EQ(EnabledButtons(), "0000000000");
}

TEST_F(NavigatorTest, PostWritesTheRowAndRefreshRereadsIt) {
    bar->SetDataSource(&source);
    Open("select * from customer");
    Press(nbEdit);
    query.FieldByName("cust_name").SetAsString("大成");
    Press(nbPost);
    EXPECT_EQ(Stored("select cust_name from customer where cust_no = 'S001'"), QStringList{"大成"});

    // Changes the file behind the query's back, so the new name can reach the field only if
    // Refresh reads the row again.
    testsupport::RunSqlScript(work.filePath("data.mdb"),
                              "update customer set cust_name = '大成實業' where cust_no = 'S001'");
    Press(nbRefresh);
    EXPECT_EQ(Field("cust_name"), "大成實業");
}

TEST_F(NavigatorTest, DeleteAsksDeleteRecordFirst) {
    bar->SetDataSource(&source);
    Open("select * from customer");
    // One answer for each press: the first is refused and all five rows stay, the second deletes
    // S001 and the following row becomes current.
    prompts.log->QueueAnswers({false, true});
    Press(nbDelete);
    EXPECT_EQ(Stored("select count(*) from customer"), QStringList{"5"});
    Press(nbDelete);
    EXPECT_EQ(Stored("select cust_no from customer where cust_no = 'S001'"), QStringList{});
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(prompts.log->Texts(), (QStringList{"Delete record?", "Delete record?"}));
    EXPECT_EQ(Field("cust_no"), "S002");
}

}  // namespace
