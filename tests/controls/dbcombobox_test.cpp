// The drop-down box bound to a column: its fixed list, picking from it, typing other texts.
#include <QSignalSpy>

#include "controls_fixture.h"
#include "data/TCustomADODataSet.h"
#include "data/controls/TDBComboBox.h"

namespace {

const QStringList kPayModes = {"支票", "現金", "月結30天", "國外T/T"};

class DBComboBoxTest : public ControlsTest {
  protected:
    void SetUp() override {
        payMode = Place(new TDBComboBox(&window));
        payMode->SetItems(kPayModes);
        payMode->SetDataSource(&source);
        payMode->SetDataField("pay_mode");
        elsewhere = Place(new QLineEdit(&window));
        ShowWindow();
        Open("select * from Quomaster");  // first row: 支票
    }

    TDBComboBox* payMode = nullptr;
    QLineEdit* elsewhere = nullptr;
};

TEST_F(DBComboBoxTest, KeepsItsListInTheGivenOrderAndTakesAnyOtherText) {
    EXPECT_EQ(payMode->Items(), kPayModes);
    Focus(payMode);
    payMode->lineEdit()->selectAll();
    Type("Wire");
    Key(Qt::Key_Return);
    Focus(elsewhere);
    EXPECT_EQ(payMode->Items(), kPayModes) << "a typed text never joins the list";
    EXPECT_EQ(Field("pay_mode"), "Wire");
    query.Post();
    EXPECT_EQ(Stored("select pay_mode from Quomaster where quotation_number = 'Q2026001'"),
              QStringList{"Wire"});
}

TEST_F(DBComboBoxTest, PickingAnItemWithTheKeysEditsTheRow) {
    Focus(payMode);
    Key(Qt::Key_Down);  // from 支票, the shown item, to the next one
    EXPECT_EQ(payMode->currentText(), "現金");
    EXPECT_EQ(query.State(), dsEdit);
    Focus(elsewhere);
    EXPECT_EQ(Field("pay_mode"), "現金");
}

TEST_F(DBComboBoxTest, ShowsItsColumnAndSaysChangeWhenTheRowMoves) {
    QSignalSpy change(payMode, &TDBComboBox::Change);
    query.Next();
    EXPECT_EQ(payMode->currentText(), "月結30天");
    EXPECT_EQ(change.count(), 1);
    query.Close();
    EXPECT_EQ(payMode->currentText(), "");
    EXPECT_EQ(change.count(), 2);
}

TEST_F(DBComboBoxTest, EscapePutsBackTheValue) {
    Focus(payMode);
    Type("xyz");
    Key(Qt::Key_Escape);
    EXPECT_EQ(payMode->currentText(), "支票");
    Focus(elsewhere);
    EXPECT_EQ(Field("pay_mode"), "支票");
}

TEST_F(DBComboBoxTest, FocusActivatesItsInputMethodAndLeavingRestoresTheDefault) {
    payMode->SetImeName(kChineseInputMethod);
    Focus(elsewhere);
    switcher.log->calls.clear();
    Focus(payMode);
    Focus(elsewhere);
    EXPECT_EQ(switcher.log->calls,
              (QStringList{"Activate 中文 (简体) - 微软拼音", "RestoreDefault"}));
}

}  // namespace
