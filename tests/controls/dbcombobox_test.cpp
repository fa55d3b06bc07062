// The drop-down box bound to a column: its fixed list, picking from it, typing other texts.
#include <QImage>
#include <QSignalSpy>
#include <functional>

#include "controls/TDBComboBox.h"
#include "controls_fixture.h"
#include "data/TCustomADODataSet.h"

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

// How a plain drop-down box of the same place, state and text draws that text from its first
// character.
QImage DrawnFromTheStart(const QComboBox& box) {
    QComboBox plain(box.parentWidget());
    plain.setEditable(true);
    plain.setGeometry(box.geometry());
    plain.setEnabled(box.isEnabled());
    plain.setEditText(box.currentText());
    plain.lineEdit()->setCursorPosition(0);
    return plain.grab().toImage();
}

// A value longer than the box is shown from its first character whenever the program puts it
// there, greyed or not, as in the edit box; an item the clerk picks leaves the cursor after it.
TEST_F(DBComboBoxTest, AValueLongerThanTheBoxIsShownFromItsFirstCharacter) {
    const QString longer = "國外T/T 見票後三十日內付款";
    payMode->setFixedWidth(60);  // shows about three characters
    struct Step {
        const char* what;
        std::function<void(TADOQuery&, TDBComboBox*)> run;
        QString shown;
    };
    const Step steps[] = {
        {"next row", [](TADOQuery& q, TDBComboBox*) { q.Next(); }, "月結30天"},
        {"field set by the program",
         [&](TADOQuery& q, TDBComboBox*) {
             q.Edit();
             q.FieldByName("pay_mode").SetAsString(longer);
         },
         longer},
        {"cancel", [](TADOQuery& q, TDBComboBox*) { q.Cancel(); }, "月結30天"},
        {"text set by the program, as the window's logic sets it",
         [&](TADOQuery& q, TDBComboBox* box) {
             q.Edit();
             box->setEditText(longer);
         },
         longer},
        {"cancel again", [](TADOQuery& q, TDBComboBox*) { q.Cancel(); }, "月結30天"},
        {"list set while showing a row",
         [](TADOQuery&, TDBComboBox* box) { box->SetItems(kPayModes); }, "月結30天"},
        {"closed and opened again",
         [](TADOQuery& q, TDBComboBox*) {
             q.Close();
             q.Open();
         },
         "支票"},
    };
    for (const bool enabled : {true, false}) {
        payMode->setEnabled(enabled);
        Focus(elsewhere);  // the box is only looked at, as a clerk reads a row
        for (const Step& step : steps) {
            step.run(query, payMode);
            const std::string what = step.what + std::string(enabled ? "" : ", greyed");
            EXPECT_EQ(payMode->currentText(), step.shown) << what;
            EXPECT_EQ(payMode->lineEdit()->cursorPosition(), 0) << what;
            EXPECT_TRUE(payMode->grab().toImage() == DrawnFromTheStart(*payMode)) << what;
        }
    }
    payMode->setEnabled(true);
    Focus(payMode);
    Key(Qt::Key_Down);  // the clerk picks 現金
    EXPECT_EQ(payMode->currentText(), "現金");
    EXPECT_EQ(payMode->lineEdit()->cursorPosition(), 2);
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
