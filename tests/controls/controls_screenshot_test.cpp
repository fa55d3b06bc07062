// A picture of the controls over the sample rows: a quotation header in edit boxes and a
// drop-down box, its lines in an editable grid with a navigator bar.
#include <QFormLayout>
#include <QImage>

#include "controls/TDBComboBox.h"
#include "controls/TDBEdit.h"
#include "controls/TDBGrid.h"
#include "controls/TDBNavigator.h"
#include "controls_fixture.h"
#include "furniture/CommonLook.h"
#include "support/testkit/Screens.h"

namespace {

// Adds nothing to ControlsTest but a suite name of its own.
class ControlsScreenshot : public ControlsTest {};

TEST_F(ControlsScreenshot, AGridAndBoundControlsOverSampleRows) {
    ApplyCommonLook(&window);
    auto* header = new QWidget(&window);
    auto* form = new QFormLayout(header);
    for (const auto& [title, column] :
         {std::pair{"客戶編號", "Cust_no"}, std::pair{"報價單號", "quotation_number"},
          std::pair{"報價日期", "quotation_date"}}) {
        auto* edit = new TDBEdit(header);
        // The boxes are bound while the query is still closed; they take their values when Open
        // runs further down.
        edit->SetDataSource(&source);
        edit->SetDataField(column);
        form->addRow(title, edit);
    }
    auto* payMode = new TDBComboBox(header);
    payMode->SetItems({"支票", "現金", "月結30天", "國外T/T"});
    payMode->SetDataSource(&source);
    payMode->SetDataField("pay_mode");
    form->addRow("付款方式", payMode);
    Place(header);

    TADODataSet lines;
    TDataSource linesSource;
    LinkLines(lines, linesSource);

    auto* grid = Place(new TDBGrid(&window));
    grid->SetTitleColor(QColor(0, 102, 204));
    // Nine of the ten columns are meant to be seen: ap_user is listed with Visible false.
    grid->SetColumns({{"serial_number", "序號"},
                      {"name_number", "品名/品號"},
                      {"standard", "規格"},
                      {"high", "高"},
                      {"width", "寬"},
                      {"length", "長"},
                      {"amount", "數量"},
                      {"price", "單價"},
                      {"totle", "金額"},
                      {.FieldName = "ap_user", .Title = "", .Visible = false}});
    grid->SetDataSource(&linesSource);
    auto* bar = Place(new TDBNavigator(&window));
    bar->setFixedHeight(25);
    bar->SetDataSource(&linesSource);
    window.resize(560, 330);
    ShowWindow();

    // The headers open before the lines, because the lines are the detail: their Cust_no and
    // Quotation_number are matched to the current header row.
    Open("select * from Quomaster");
    lines.Open();
    // The first header has two lines, so Next goes from the first to the second and Edit then acts
    // on the lower row.
    lines.Next();
    lines.Edit();  // the second line being edited: the row indicator shows it
    EXPECT_EQ(grid->model()->rowCount(), 2) << "the lines of S001 / Q2026001";
    EXPECT_EQ(payMode->currentText(), "支票");

    const QImage shot = window.grab().toImage();
    ASSERT_TRUE(shot.save(testsupport::ScreenshotPath("controls_over_sample_rows.png")));
    // The two locals, lines and linesSource, are destroyed before the grid and the bar, which
    // belong to the fixture's window. The data set is therefore closed while all of them still
    // exist.
    lines.Close();
}

}  // namespace
