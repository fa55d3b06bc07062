// The two pages of the quotation window and the controls on them.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "controls/BoundForm.h"
#include "controls/TDBComboBox.h"
#include "controls/TDBEdit.h"
#include "controls/TDBGrid.h"
#include "controls/TDBNavigator.h"
#include "furniture/AccessibleNames.h"
#include "furniture/Form.h"
#include "furniture/Glyphs.h"
#include "furniture/InputMethod.h"
#include "furniture/Panel.h"
#include "furniture/RecordToolBar.h"
#include "output/TableExport.h"
#include "quotation/QuotationUnt.h"
#include "quotation/Splitter.h"

namespace {

// The classic scheme's hot-tracking colour: group-box captions and grid titles.
const QColor kHotLight(0, 0, 128);
constexpr int kEditHeight = 21;  // every box of the header and search panels

// The last four entries carry false, which keeps them out of sight like the hidden line columns
// below.
const QList<TColumn> kHeaderColumns = {
    {"Cust_no", "客戶編號"},
    {"quotation_number", "報價單號"},
    {"pay_mode", "付款方式"},
    {"pay_condition", "付款條件"},
    {"consign_mode", "交貨方式"},
    {"money_type", "幣別"},
    {"tax_type", "稅別"},
    {"tax_rate", "稅率"},
    {"quotation_date", "報價日期"},
    {"availability_date", "有效日期"},
    {"sales", "業務員"},
    {"ap_user", "", false},
    {"ed_user", "", false},
    {"ap_date", "", false},
    {"ed_data", "", false},
};

// The line grids: the header's key, then the lines' columns with their titles as printed and
// exported too, the find page's with width before height and the input page's the other way
// round; then the columns kept out of sight.
QList<TColumn> LineGridColumns(bool heightFirst) {
    QList<TColumn> columns{{"Cust_no", "客戶編號"}, {"quotation_number", "報價單號"}};
    for (const ExportColumn& column : LineColumns()) {
        columns.append({column.field, column.title});
    }
    if (heightFirst) {
        // The result is used without comparing it to end(), so LineColumns() must contain width
        // with high right behind it. The swap turns width, high, length into high, width, length;
        // the two key columns in front stay where they are.
        const auto width = std::find_if(columns.begin(), columns.end(), [](const TColumn& c) {
            return c.FieldName == QLatin1String("width");
        });
        std::iter_swap(width, width + 1);  // high follows width among the lines' columns
    }
    for (const char* hidden : {"ap_user", "ed_user", "ap_date"}) {
        columns.append({QString::fromLatin1(hidden), QString(), false});
    }
    return columns;
}

// Creating the layout with a parent installs it there, so callers can reach it later through
// layout(). The parent must not have a layout yet.
QVBoxLayout* StackFromTop(QWidget* parent, const QMargins& margins = {}) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return layout;
}

template <class W>
W* FixedHeight(W* widget, int height) {
    widget->setFixedHeight(height);
    return widget;
}

// A band that a splitter may make as low as the splitter's own limit allows.
template <class W>
W* FillingTheRest(W* band) {
    // Ignored makes the layout disregard the height the band's contents ask for; otherwise that
    // height would limit how far the band can shrink.
    band->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    return band;
}

// A grid filling its group box, called by the group's caption.
TDBGrid* Grid(QGroupBox* group, const char* name, TDataSource& source,
              const QList<TColumn>& columns, bool readOnly) {
    // The grid becomes a child of the group but is not put into its layout; the caller has to add
    // it. The group needs its caption beforehand, since the accessible name is copied from it
    // once.
    auto* grid = Named(new TDBGrid(group), name);
    grid->setAccessibleName(group->title());
    grid->SetColumns(columns);
    grid->SetDataSource(&source);
    grid->SetReadOnly(readOnly);
    grid->SetTitleColor(kHotLight);
    grid->SetImeName(kChineseInputMethod);
    return FillingTheRest(grid);
}

// A group box with a hot-light caption, its contents stacked inside its frame.
QGroupBox* Group(QWidget* parent, const char* name, const QString& caption) {
    auto* box = Named(new QGroupBox(caption, parent), name);
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, kHotLight);
    box->setPalette(palette);
    // The larger top margin leaves room for the caption. The layout made here is the one the page
    // builders fetch to add their grids.
    StackFromTop(box, {2, 15, 2, 2});
    return box;
}

}  // namespace

// Needs PageControl1 and data_ to exist. The bands are made first because the splitters take
// pointers to them, and all are then stacked from top to bottom. Panel1 and GroupBox1 start at
// fixed heights, while GroupBox2 takes whatever is left.
void TQuotation::BuildFindPage() {
    QuotationFind = Named(new QWidget, "QuotationFind");
    PageControl1->addTab(QuotationFind, QStringLiteral("報價單查詢"));
    Panel1 = FixedHeight(Named(new TPanel(QuotationFind), "Panel1"), 73);
    BuildSearchPanel();
    GroupBox1 = FixedHeight(Group(QuotationFind, "GroupBox1", QStringLiteral("報價單")), 136);
    DBGrid1 = Grid(GroupBox1, "DBGrid1", data_->DataSourceMaster, kHeaderColumns, true);
    GroupBox1->layout()->addWidget(DBGrid1);
    GroupBox2 = FillingTheRest(Group(QuotationFind, "GroupBox2", QStringLiteral("報價明細")));
    // Shares its data source with DBGrid3 on the input page, so both grids show the same line set;
    // only DBGrid3 is not read-only.
    DBGrid2 = Grid(GroupBox2, "DBGrid2", data_->DataSourceDitale, LineGridColumns(false), true);
    GroupBox2->layout()->addWidget(DBGrid2);
    // On the page Splitter1 lies between Panel1 and GroupBox1, yet its second band is GroupBox2,
    // the one band here without a fixed height.
    Splitter1 = Named(new TSplitter(QuotationFind, Panel1, GroupBox2, 16), "Splitter1");
    Splitter2 = Named(new TSplitter(QuotationFind, GroupBox1, GroupBox2, 15), "Splitter2");

    QVBoxLayout* page = StackFromTop(QuotationFind);
    // The casts give the braced list a single element type; with pointers to different classes it
    // could not be deduced.
    for (QWidget* band : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Splitter1),
                          static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(Splitter2)}) {
        page->addWidget(band);
    }
    page->addWidget(GroupBox2, 1);
}

void TQuotation::BuildSearchPanel() {
    const Form panel(Panel1);
    Label13 = panel.Place(new QLabel(QStringLiteral("客戶編號")), "Label13", {16, 16, 56, 13});
    EdtCustNo = panel.Place(new QLineEdit, "EdtCustNo", {80, 16, 49, kEditHeight});
    NameByLabel(Label13, EdtCustNo);
    Label1 = panel.Place(new QLabel(QStringLiteral("報價單號")), "Label1", {16, 40, 56, 13});
    EdtQuotationNumber =
        panel.Place(new QLineEdit, "EdtQuotationNumber", {80, 40, 121, kEditHeight});
    NameByLabel(Label1, EdtQuotationNumber);
    AttachInputMethod(EdtQuotationNumber, kChineseInputMethod);
    BtnFind = panel.Place(new QPushButton(QStringLiteral("查詢")), "BtnFind", {344, 40, 75, 25});
    // The customer-number box is typed in the default layout, without the input method.
    QWidget::setTabOrder(EdtQuotationNumber, BtnFind);
    // Tab thus goes from the quotation number to the button and only then to the customer number,
    // although that box stands at the top.
    QWidget::setTabOrder(BtnFind, EdtCustNo);
}

// Like the find page, this needs PageControl1 and data_. Panel2 has to exist before
// BuildHeaderPanel fills it, and both Panel2 and GroupBox4 before Splitter3 is given them.
// GroupBox4 alone is added with a stretch, so it takes the height the other bands leave.
void TQuotation::BuildInputPage() {
    QuotationInput = Named(new QWidget, "QuotationInput");
    PageControl1->addTab(QuotationInput, QStringLiteral("報價單輸入"));
    ToolBar1 = CreateRecordToolBar(QuotationInput);
    Panel2 = FixedHeight(Named(new TPanel(QuotationInput), "Panel2"), 180);
    BuildHeaderPanel();
    GroupBox4 = FillingTheRest(Group(QuotationInput, "GroupBox4", QStringLiteral("報價明細輸入")));
    DBGrid3 = Grid(GroupBox4, "DBGrid3", data_->DataSourceDitale, LineGridColumns(true), false);
    // Bound to no data source: its ten buttons stay disabled.
    DBNavigator1 = FixedHeight(Named(new TDBNavigator(GroupBox4), "DBNavigator1"), 25);
    GroupBox4->layout()->addWidget(DBGrid3);
    GroupBox4->layout()->addWidget(DBNavigator1);
    Splitter3 = Named(new TSplitter(QuotationInput, Panel2, GroupBox4, 16), "Splitter3");

    QVBoxLayout* page = StackFromTop(QuotationInput);
    page->addWidget(ToolBar1);
    page->addWidget(Panel2);
    page->addWidget(Splitter3);
    page->addWidget(GroupBox4, 1);
}

void TQuotation::BuildHeaderPanel() {
    const Form panel(Panel2);
    QLabel* Label2 = panel.Label("Label2", QStringLiteral("客戶編號  "), {30, 23});
    QLabel* Label3 = panel.Label("Label3", QStringLiteral("報價單號   "), {30, 54});
    QPalette red = Label3->palette();
    red.setColor(Label3->foregroundRole(), Qt::red);  // on a panel the text is button text
    Label3->setPalette(red);
    QLabel* Label12 = panel.Label("Label12", QStringLiteral("業務員   "), {232, 54});
    QLabel* Label4 = panel.Label("Label4", QStringLiteral("付款方式   "), {30, 85});
    QLabel* Label6 = panel.Label("Label6", QStringLiteral("交貨方式   "), {232, 85});
    QLabel* Label8 = panel.Label("Label8", QStringLiteral("稅別   "), {418, 85});
    QLabel* Label5 = panel.Label("Label5", QStringLiteral("付款條件   "), {30, 116});
    QLabel* Label7 = panel.Label("Label7", QStringLiteral("幣別   "), {232, 116});
    QLabel* Label9 = panel.Label("Label9", QStringLiteral("稅率   "), {418, 116});
    QLabel* Label10 = panel.Label("Label10", QStringLiteral("報價日期   "), {30, 147});
    QLabel* Label11 = panel.Label("Label11", QStringLiteral("有效日期"), {232, 147});
    // Has to come before the table below, which copies the box pointers; until this call they do
    // not point to the controls.
    BuildHeaderInputs();
    // Each label names the box beside it.
    const std::pair<QLabel*, QWidget*> labelled[] = {
        {Label2, DBEdit1},     {Label3, DBEdit3},  {Label12, DBComboBox5}, {Label4, DBComboBox1},
        {Label6, DBComboBox3}, {Label8, DBEdit4},  {Label5, DBComboBox2},  {Label7, DBComboBox4},
        {Label9, DBEdit5},     {Label10, DBEdit6}, {Label11, DBEdit7},
    };
    // DBEdit2 and BtnCustNoFind are not in the table because BuildHeaderInputs gives them their
    // accessible names directly.
    for (const auto& [label, box] : labelled) {
        NameByLabel(label, box);
    }
}

// Creates the boxes on Panel2, which must already exist, and binds them to fields of the header
// set. DBEdit2 is the exception: it belongs to the customer query.
void TQuotation::BuildHeaderInputs() {
    const BoundForm header(Panel2, data_->DataSourceMaster);
    const auto box = [](int left, int top, int width) {
        return QRect(left, top, width, kEditHeight);
    };
    DBEdit1 = header.Edit("DBEdit1", "Cust_no", box(99, 19, 46));
    BtnCustNoFind = header.Place(new QPushButton, "BtnCustNoFind", {146, 17, 25, 25});
    BtnCustNoFind->setIcon(glyphs::GlyphIcon(glyphs::TorchGlyph()));
    BtnCustNoFind->setIconSize(QSize(16, 16));
    BtnCustNoFind->setAccessibleName(QStringLiteral("查詢客戶"));
    // Bound to DataSource3, so it shows the row on which the customer query stands.
    // ShowClickedCustomer changes what is seen here by moving that query, without writing to the
    // header.
    DBEdit2 = BoundForm(Panel2, data_->DataSource3).Edit("DBEdit2", "cust_name", box(172, 19, 177));
    DBEdit2->setAccessibleName(QStringLiteral("公司簡稱"));  // the customer's name it shows
    // Base is the fill behind an edit's text; in the button colour this box stands apart from
    // those that hold the header's own fields.
    QPalette buttonFace = DBEdit2->palette();
    buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
    DBEdit2->setPalette(buttonFace);
    DBEdit3 = header.Edit("DBEdit3", "quotation_number", box(99, 50, 89));
    DBComboBox5 = header.List("DBComboBox5", "sales", box(299, 50, 95), {QStringLiteral("業務甲")});
    DBComboBox1 = header.List("DBComboBox1", "pay_mode", box(99, 81, 94),
                              {"現金", "支票", "國內T/T", "國內L/C", "國外T/T", "月結30天"});
    DBComboBox3 = header.List("DBComboBox3", "consign_mode", box(299, 81, 86),
                              {"快遞", "貨運", "郵寄", "自己送貨", "船運", "空運"});
    DBEdit4 = header.Edit("DBEdit4", "tax_type", box(458, 81, 48));
    DBComboBox2 = header.List("DBComboBox2", "pay_condition", box(99, 112, 94),
                              {"FOS", "C&F", "C&I", "CIF", "DDP", "DDU", "其他(昆山)"});
    DBComboBox4 = header.List("DBComboBox4", "money_type", box(299, 112, 86),
                              {"RMB", "NTD", "USD", "HKD", "JPY", "其他"});
    DBEdit5 = header.Edit("DBEdit5", "tax_rate", box(459, 113, 48));
    DBEdit6 = header.Edit("DBEdit6", "quotation_date", box(99, 143, 78));
    DBEdit7 = header.Edit("DBEdit7", "availability_date", box(299, 143, 86));

    // Below the top rows the order runs down a column before moving right: DBComboBox1 at (99,
    // 81), DBComboBox2 at (99, 112), then DBComboBox3 at (299, 81). DBEdit2 comes last although it
    // stands in the top row. A new box needs an entry here to get its place in the chain.
    const QList<QWidget*> tabOrder = {
        DBEdit1,     BtnCustNoFind, DBEdit3, DBComboBox5, DBComboBox1, DBComboBox2, DBComboBox3,
        DBComboBox4, DBEdit4,       DBEdit5, DBEdit6,     DBEdit7,     DBEdit2};
    // Starts at 1 because each call links a box to the one before it, so 13 entries take 12 calls.
    for (qsizetype i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
}
