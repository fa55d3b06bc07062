// The quotation window as it opens: its control tree, places, captions, lists, grids, tab
// orders, input methods and start states.
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include "furniture/InputMethod.h"
#include "window_fixture.h"

namespace {

// A control's object name and the rectangle it must occupy. Since QWidget::geometry() counts from
// the parent's corner, a rectangle means something only together with the parent it was measured
// in.
struct Box {
    const char* name;
    QRect geometry;  // within its parent
};

// The named widgets in the order the focus walks through them from the first.
QStringList FocusOrder(QWidget* first, const QStringList& names) {
    // The focus chain is a ring, so the walk ends when it comes back to the first widget. The body
    // runs before that test, which lets the first widget itself be counted. Widgets outside the
    // list, such as labels or the inner parts of a control, are passed over. A listed name that
    // the ring lacks is left out of the result, so a comparison with the full list fails.
    QStringList order;
    QWidget* widget = first;
    do {
        if (names.contains(widget->objectName()) && !order.contains(widget->objectName())) {
            order << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return order;
}

// Adds one shared check to the window fixture, for panels whose controls stand at fixed places.
class QuotationLayoutTest : public QuotationWindowTest {
  protected:
    // The array's length is deduced from the argument, so a table can gain or lose rows without a
    // count to keep in step.
    template <std::size_t N>
    void ExpectPlaced(const Box (&boxes)[N], const char* parent) {
        for (const Box& box : boxes) {
            EXPECT_EQ(Control(box.name)->geometry(), box.geometry) << box.name;
            // The parent is checked as well as the rectangle: the same numbers under another
            // parent would put the control elsewhere in the window.
            EXPECT_EQ(Control(box.name)->parentWidget()->objectName(), parent) << box.name;
        }
    }
};

}  // namespace

TEST_F(QuotationWindowTest, OpensOnTheInputPageWithTheFirstCustomerNamed) {
    EXPECT_EQ(window->objectName(), "Quotation");
    EXPECT_EQ(window->windowTitle(), "報價基本資料維護");
    auto* pages = Control<QTabWidget>("PageControl1");
    // Stops the test here on a wrong count, because the lines below dereference widget(0) and
    // widget(1), which are null for a page that does not exist.
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->widget(0)->objectName(), "QuotationFind");
    EXPECT_EQ(pages->tabText(0), "報價單查詢");
    EXPECT_EQ(pages->widget(1)->objectName(), "QuotationInput");
    EXPECT_EQ(pages->tabText(1), "報價單輸入");
    EXPECT_EQ(pages->currentWidget()->objectName(), "QuotationInput");
    EXPECT_EQ(pages->geometry(), QRect(0, 0, 542, 423));

    // The header set is still closed at this point, as checked further down, so the inputs bound
    // to it must be both disabled and empty.
    for (const char* name : {"DBEdit1", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6", "DBEdit7"}) {
        EXPECT_FALSE(Edit(name)->isEnabled()) << name;
        EXPECT_EQ(Edit(name)->text(), "") << name;
    }
    for (const char* name :
         {"DBComboBox1", "DBComboBox2", "DBComboBox3", "DBComboBox4", "DBComboBox5"}) {
        EXPECT_FALSE(Control<TDBComboBox>(name)->isEnabled()) << name;
        EXPECT_EQ(Control<TDBComboBox>(name)->currentText(), "") << name;
    }
    EXPECT_TRUE(Edit("DBEdit2")->isEnabled());
    // NameShown waits for the customer query's first row before it reads the box; reading the text
    // directly could find it still empty.
    EXPECT_EQ(NameShown(), "大成五金");
    EXPECT_TRUE(Button("BtnCustNoFind")->isEnabled());
    for (const char* name : {"DBGrid1", "DBGrid2", "DBGrid3"}) {
        EXPECT_EQ(Rows(Grid(name)), 0) << name;
    }
    EXPECT_FALSE(window->Data().ADODataSetMaster.Active());
    EXPECT_FALSE(window->Data().ADODataSetDilate.Active());
    EXPECT_EQ(window->Logic().AppendFlag(), 0);
    // Opening the window must not put a single prompt before the clerk.
    EXPECT_TRUE(prompts.log->Log().isEmpty());
}

TEST_F(QuotationWindowTest, ToolbarStartsWithUndoAndSaveGreyed) {
    for (const char* name : {"BtnNew", "BtnEdit", "BtnDel", "BtnTop", "BtnBack", "BtnNext",
                             "BtnEnd", "BtnPrint", "BtnExcel", "BtnExit"}) {
        EXPECT_TRUE(Button(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(Button("BtnUndo")->isEnabled());
    EXPECT_FALSE(Button("BtnSave")->isEnabled());
    EXPECT_EQ(Control("ToolBar1")->parentWidget()->objectName(), "QuotationInput");
}

// The bands of each page stack from the top; the last group box takes the rest.
TEST_F(QuotationWindowTest, PagesStackTheirBands) {
    // Brings the search page to the front and runs the pending events, so that its layout is
    // settled before sizes are read.
    ShowPage("QuotationFind");
    // The page sizes are read from the running window because the room left under the tab bar
    // depends on the widget style. Only the fixed band heights are written out as numbers.
    const int width = Control("QuotationFind")->width();
    const int height = Control("QuotationFind")->height();
    const int inputHeight = Control("QuotationInput")->height();
    // Each top is the sum of the heights above it. On the search page 73 + 16 = 89, 89 + 136 = 225
    // and 225 + 15 = 240; the count starts again at 0 for the input page, where 29 + 180 = 209 and
    // 209 + 16 = 225. Changing one height therefore moves every later top on that page.
    const Box bands[] = {
        {"Panel1", {0, 0, width, 73}},
        {"Splitter1", {0, 73, width, 16}},
        {"GroupBox1", {0, 89, width, 136}},
        {"Splitter2", {0, 225, width, 15}},
        {"GroupBox2", {0, 240, width, height - 240}},
        {"ToolBar1", {0, 0, width, 29}},
        {"Panel2", {0, 29, width, 180}},
        {"Splitter3", {0, 209, width, 16}},
        {"GroupBox4", {0, 225, width, inputHeight - 225}},
    };
    for (const Box& band : bands) {
        EXPECT_EQ(Control(band.name)->geometry(), band.geometry) << band.name;
    }
    QWidget* navigator = Control("DBNavigator1");
    EXPECT_EQ(navigator->height(), 25);
    // QRect::bottom() is the last row inside the rectangle, y + height - 1. Both sides use it, so
    // they compare like with like.
    EXPECT_EQ(navigator->geometry().bottom(),
              Control("GroupBox4")->layout()->contentsRect().bottom());
    // One past the grid's last row is the navigator's first row, so the two touch without a gap or
    // overlap. Both values count from the parent, so this holds only while the two share one.
    EXPECT_EQ(Grid("DBGrid3")->geometry().bottom() + 1, navigator->y());
    EXPECT_EQ(Grid("DBGrid1")->parentWidget()->objectName(), "GroupBox1");
    EXPECT_EQ(Grid("DBGrid2")->parentWidget()->objectName(), "GroupBox2");
}

TEST_F(QuotationWindowTest, GroupBoxesCarryTheirCaptionsInTheHotLightColour) {
    const std::pair<const char*, const char*> boxes[] = {
        {"GroupBox1", "報價單"}, {"GroupBox2", "報價明細"}, {"GroupBox4", "報價明細輸入"}};
    for (const auto& [name, caption] : boxes) {
        auto* box = Control<QGroupBox>(name);
        EXPECT_EQ(box->title(), caption);
        EXPECT_EQ(box->palette().color(QPalette::WindowText), QColor(0, 0, 128)) << name;
    }
    for (const char* name : {"DBGrid1", "DBGrid2", "DBGrid3"}) {
        // The first column's header stands for the whole grid.
        const QVariant title =
            Grid(name)->model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole);
        // If the model gave no brush, value() would return a default one, which is black, and the
        // comparison would fail instead of crashing.
        EXPECT_EQ(title.value<QBrush>().color(), QColor(0, 0, 128)) << name;
    }
}

// A splitter resizes the band above it, and neither side falls below 30 pixels.
TEST_F(QuotationWindowTest, SplitterDragResizesTheBandAboveIt) {
    ShowPage("QuotationFind");
    QWidget* splitter = Control("Splitter1");
    QWidget* panel = Control("Panel1");
    EXPECT_EQ(splitter->cursor().shape(), Qt::SplitVCursor);
    const auto drag = [&](int dy) {
        // Grabs the splitter at mid-width and 8 pixels down, the middle of its 16-pixel height.
        const QPoint start(splitter->width() / 2, 8);
        QTest::mousePress(splitter, Qt::LeftButton, {}, start);
        QTest::mouseMove(splitter, start + QPoint(0, dy));
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, start + QPoint(0, dy));
        // Lets the layout settle before the caller reads the new sizes.
        QApplication::processEvents();
    };
    // The drags build on one another, so their order matters. The panel opens 73 high, and 73 + 20
    // = 93, with the splitter's top following to the same value.
    drag(20);
    EXPECT_EQ(panel->height(), 93);
    EXPECT_EQ(splitter->y(), 93);
    // From 93 this asks for 93 - 200 = -107, and the panel stops at the minimum of 30.
    drag(-200);
    EXPECT_EQ(panel->height(), 30);
    // From 30 this asks for 280. The room comes out of GroupBox2, which takes what the other bands
    // leave, so the drag stops once that box is down to 30.
    drag(250);
    EXPECT_EQ(Control("GroupBox2")->height(), 30);
}

TEST_F(QuotationLayoutTest, SearchPanelHoldsItsBoxesInTheirPlaces) {
    const Box boxes[] = {
        {"Label13", {16, 16, 56, 13}},  {"EdtCustNo", {80, 16, 49, 21}},
        {"Label1", {16, 40, 56, 13}},   {"EdtQuotationNumber", {80, 40, 121, 21}},
        {"BtnFind", {344, 40, 75, 25}},
    };
    ExpectPlaced(boxes, "Panel1");
    EXPECT_EQ(Control<QLabel>("Label13")->text(), "客戶編號");
    EXPECT_EQ(Control<QLabel>("Label1")->text(), "報價單號");
    EXPECT_EQ(Control<QPushButton>("BtnFind")->text(), "查詢");
    // The walk starts at the quotation number, so the customer number, which comes round last in
    // the ring, closes the list.
    EXPECT_EQ(
        FocusOrder(Control("EdtQuotationNumber"), {"EdtQuotationNumber", "BtnFind", "EdtCustNo"}),
        QStringList({"EdtQuotationNumber", "BtnFind", "EdtCustNo"}));
}

TEST_F(QuotationLayoutTest, HeaderPanelHoldsItsLabelsAndInputsInTheirPlaces) {
    // The rows are 31 pixels apart, with box tops at 19, 50, 81, 112 and 143. Two entries stand
    // off their row: the search button starts at 17 and DBEdit5 at 113.
    const Box inputs[] = {
        {"DBEdit1", {99, 19, 46, 21}},      {"BtnCustNoFind", {146, 17, 25, 25}},
        {"DBEdit2", {172, 19, 177, 21}},    {"DBEdit3", {99, 50, 89, 21}},
        {"DBComboBox5", {299, 50, 95, 21}}, {"DBComboBox1", {99, 81, 94, 21}},
        {"DBComboBox3", {299, 81, 86, 21}}, {"DBEdit4", {458, 81, 48, 21}},
        {"DBComboBox2", {99, 112, 94, 21}}, {"DBComboBox4", {299, 112, 86, 21}},
        {"DBEdit5", {459, 113, 48, 21}},    {"DBEdit6", {99, 143, 78, 21}},
        {"DBEdit7", {299, 143, 86, 21}},
    };
    ExpectPlaced(inputs, "Panel2");
    // What a label must show, its top-left corner and the box it belongs to. Label tops lie four
    // pixels below their row's top, for example 19 + 4 = 23.
    struct Caption {
        const char* name;
        const char* text;
        QPoint place;
        const char* box;
    };
    // Each label is the buddy of the box beside it, which it names to assistive technology.
    const Caption labels[] = {
        {"Label2", "客戶編號  ", {30, 23}, "DBEdit1"},
        {"Label3", "報價單號   ", {30, 54}, "DBEdit3"},
        {"Label12", "業務員   ", {232, 54}, "DBComboBox5"},
        {"Label4", "付款方式   ", {30, 85}, "DBComboBox1"},
        {"Label6", "交貨方式   ", {232, 85}, "DBComboBox3"},
        {"Label8", "稅別   ", {418, 85}, "DBEdit4"},
        {"Label5", "付款條件   ", {30, 116}, "DBComboBox2"},
        {"Label7", "幣別   ", {232, 116}, "DBComboBox4"},
        {"Label9", "稅率   ", {418, 116}, "DBEdit5"},
        {"Label10", "報價日期   ", {30, 147}, "DBEdit6"},
        {"Label11", "有效日期", {232, 147}, "DBEdit7"},
    };
    for (const Caption& label : labels) {
        auto* shown = Control<QLabel>(label.name);
        // The trailing blanks belong to the captions and are compared too, so trimming them on
        // either side breaks the match.
        EXPECT_EQ(shown->text(), QString(label.text)) << label.name;
        EXPECT_EQ(shown->pos(), label.place) << label.name;
        EXPECT_EQ(shown->buddy(), Control(label.box)) << label.name;
        // Asks for the role the label really paints its text with. The name is compared through a
        // QString because two plain char pointers would be compared by address. Label3 is the one
        // red caption.
        EXPECT_EQ(shown->palette().color(shown->foregroundRole()),
                  label.name == QString("Label3") ? QColor(Qt::red) : QColor(Qt::black))
            << label.name;
    }
    // The customer name's box is filled with the button colour instead of the usual background of
    // an edit.
    EXPECT_EQ(Edit("DBEdit2")->palette().color(QPalette::Base),
              Edit("DBEdit2")->palette().color(QPalette::Button));
    EXPECT_EQ(Button("BtnCustNoFind")->iconSize(), QSize(16, 16));
    EXPECT_FALSE(Button("BtnCustNoFind")->icon().isNull());
}

TEST_F(QuotationWindowTest, HeaderInputsAreBoundAndTabbedInTheirOrder) {
    const std::pair<const char*, const char*> bindings[] = {
        {"DBEdit1", "Cust_no"},          {"DBEdit3", "quotation_number"},
        {"DBEdit4", "tax_type"},         {"DBEdit5", "tax_rate"},
        {"DBEdit6", "quotation_date"},   {"DBEdit7", "availability_date"},
        {"DBComboBox1", "pay_mode"},     {"DBComboBox2", "pay_condition"},
        {"DBComboBox3", "consign_mode"}, {"DBComboBox4", "money_type"},
        {"DBComboBox5", "sales"},
    };
    for (const auto& [name, field] : bindings) {
        const QWidget* control = Control(name);
        // A bound control is either an edit or a combo box, so one of the two casts succeeds. A
        // name of a third kind in the table would leave both null and crash on the list branch.
        const auto* edit = qobject_cast<const TDBEdit*>(control);
        const auto* list = qobject_cast<const TDBComboBox*>(control);
        EXPECT_EQ(edit ? edit->DataField() : list->DataField(), field) << name;
        EXPECT_EQ(edit ? edit->DataSource() : list->DataSource(), &window->Data().DataSourceMaster)
            << name;
    }
    // The customer name comes from a source of its own, not from the header row.
    EXPECT_EQ(Edit("DBEdit2")->DataSource(), &window->Data().DataSource3);
    EXPECT_EQ(Edit("DBEdit2")->DataField(), "cust_name");

    // Serves both as the filter and as the expected result. The order follows neither the names
    // nor strictly the rows: the search button comes right after DBEdit1, and the customer name's
    // box comes last.
    const QStringList tabOrder = {"DBEdit1",     "BtnCustNoFind", "DBEdit3",     "DBComboBox5",
                                  "DBComboBox1", "DBComboBox2",   "DBComboBox3", "DBComboBox4",
                                  "DBEdit4",     "DBEdit5",       "DBEdit6",     "DBEdit7",
                                  "DBEdit2"};
    EXPECT_EQ(FocusOrder(Control("DBEdit1"), tabOrder), tabOrder);
}

TEST_F(QuotationWindowTest, DropDownListsHoldTheirEntriesInOrder) {
    const std::pair<const char*, QStringList> lists[] = {
        {"DBComboBox1", {"現金", "支票", "國內T/T", "國內L/C", "國外T/T", "月結30天"}},
        {"DBComboBox2", {"FOS", "C&F", "C&I", "CIF", "DDP", "DDU", "其他(昆山)"}},
        {"DBComboBox3", {"快遞", "貨運", "郵寄", "自己送貨", "船運", "空運"}},
        {"DBComboBox4", {"RMB", "NTD", "USD", "HKD", "JPY", "其他"}},
        {"DBComboBox5", {"業務甲"}},
    };
    for (const auto& [name, entries] : lists) {
        EXPECT_EQ(Control<TDBComboBox>(name)->Items(), entries) << name;
    }
}

TEST_F(QuotationWindowTest, GridsShowTheirColumnsInOrder) {
    struct Column {
        const char* field;
        const char* title;
        bool shown;
    };
    // Writes a column as field:title and adds a mark only for what departs from a visible, centred
    // title. A hidden column with an empty title thus reads "ap_user::hidden", and an expected
    // text without ":off-centre" also asserts the centring.
    const auto columns = [](TDBGrid* grid) {
        QStringList texts;
        for (const TColumn& c : grid->Columns()) {
            texts << c.FieldName + ":" + c.Title + (c.Visible ? "" : ":hidden") +
                         (c.TitleAlignment == Qt::AlignCenter ? "" : ":off-centre");
        }
        return texts;
    };
    EXPECT_EQ(columns(Grid("DBGrid1")),
              QStringList({"Cust_no:客戶編號", "quotation_number:報價單號", "pay_mode:付款方式",
                           "pay_condition:付款條件", "consign_mode:交貨方式", "money_type:幣別",
                           "tax_type:稅別", "tax_rate:稅率", "quotation_date:報價日期",
                           "availability_date:有效日期", "sales:業務員", "ap_user::hidden",
                           "ed_user::hidden", "ap_date::hidden", "ed_data::hidden"}));
    // The two line grids share these first columns and the tail below. Between them they differ
    // only in the order of width and high.
    const QStringList head = {"Cust_no:客戶編號", "quotation_number:報價單號", "serial_number:序號",
                              "name_number:品名/品號", "standard:規格"};
    const QStringList tail = {"length:長",      "amount:數量",     "price:單價",
                              "totle:總金額",   "ap_user::hidden", "ed_user::hidden",
                              "ap_date::hidden"};
    EXPECT_EQ(columns(Grid("DBGrid2")), head + QStringList({"width:寬", "high:高"}) + tail);
    EXPECT_EQ(columns(Grid("DBGrid3")), head + QStringList({"high:高", "width:寬"}) + tail);

    EXPECT_EQ(Grid("DBGrid1")->DataSource(), &window->Data().DataSourceMaster);
    // Both line grids hang on one source, so they show the same line set on their two pages; only
    // the one on the input page accepts typing.
    EXPECT_EQ(Grid("DBGrid2")->DataSource(), &window->Data().DataSourceDitale);
    EXPECT_EQ(Grid("DBGrid3")->DataSource(), &window->Data().DataSourceDitale);
    EXPECT_TRUE(Grid("DBGrid1")->ReadOnly());
    EXPECT_TRUE(Grid("DBGrid2")->ReadOnly());
    EXPECT_FALSE(Grid("DBGrid3")->ReadOnly());
}

TEST_F(QuotationWindowTest, EveryTextControlButTheCustomerSearchCarriesTheInputMethod) {
    for (const char* name : {"EdtQuotationNumber", "DBGrid1", "DBGrid2", "DBGrid3", "DBEdit1",
                             "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6", "DBEdit7"}) {
        EXPECT_EQ(InputMethodOf(Control(name)), kChineseInputMethod) << name;
    }
    for (const char* name :
         {"DBComboBox1", "DBComboBox2", "DBComboBox3", "DBComboBox4", "DBComboBox5"}) {
        // Combo boxes are asked for the name they hold themselves, unlike the controls above,
        // which go through InputMethodOf.
        EXPECT_EQ(Control<TDBComboBox>(name)->ImeName(), kChineseInputMethod) << name;
    }
    EXPECT_EQ(InputMethodOf(Control("EdtCustNo")), "");

    // A widget on a hidden tab page cannot take the focus, so the page comes first.
    ShowPage("QuotationFind");
    // The order of the two matters: entering the first box switches the input method on, and
    // moving to the box without one restores the default. As the log must hold exactly these two
    // calls, opening the window and changing the page may not switch anything.
    Focus(Control("EdtQuotationNumber"));
    Focus(Control("EdtCustNo"));
    EXPECT_EQ(switcher.log->calls,
              QStringList({"Activate " + kChineseInputMethod, "RestoreDefault"}));
}
