// The two pages of the quotation window and the controls on them.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/controls/TDBComboBox.h"
#include "data/controls/TDBEdit.h"
#include "data/controls/TDBGrid.h"
#include "data/controls/TDBNavigator.h"
#include "furniture/Glyphs.h"
#include "furniture/InputMethod.h"
#include "furniture/Panel.h"
#include "furniture/RecordToolBar.h"
#include "quotation/QuotationUnt.h"
#include "quotation/Splitter.h"

namespace {

// The classic scheme's hot-tracking colour: group-box captions and grid titles.
const QColor kHotLight(0, 0, 128);
constexpr int kEditHeight = 21;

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

// The line grids differ only in the order of width and height.
QList<TColumn> LineColumns(bool heightFirst) {
    const TColumn width{"width", "寬"};
    const TColumn high{"high", "高"};
    return {
        {"Cust_no", "客戶編號"},    {"quotation_number", "報價單號"},
        {"serial_number", "序號"},  {"name_number", "品名/品號"},
        {"standard", "規格"},       heightFirst ? high : width,
        heightFirst ? width : high, {"length", "長"},
        {"amount", "數量"},         {"price", "單價"},
        {"totle", "總金額"},        {"ap_user", "", false},
        {"ed_user", "", false},     {"ap_date", "", false},
    };
}

template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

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
    band->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    return band;
}

TDBGrid* Grid(QWidget* parent, const char* name, TDataSource& source, const QList<TColumn>& columns,
              bool readOnly) {
    auto* grid = Named(new TDBGrid(parent), name);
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
    StackFromTop(box, {2, 15, 2, 2});
    return box;
}

// Where a header input stands on its panel; every one is 21 pixels high.
struct Place {
    int left, top, width;
};

template <class Box>
Box* Placed(Box* box, QWidget* parent, const char* name, Place place) {
    box->setParent(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place.left, place.top, place.width, kEditHeight);
    return box;
}

TDBEdit* HeaderEdit(QWidget* parent, const char* name, TDataSource& source, const char* field,
                    Place place) {
    auto* edit = Placed(new TDBEdit, parent, name, place);
    edit->SetDataSource(&source);
    edit->SetDataField(QString::fromLatin1(field));
    edit->SetImeName(kChineseInputMethod);
    return edit;
}

TDBComboBox* HeaderList(QWidget* parent, const char* name, TDataSource& source, const char* field,
                        Place place, const QStringList& entries) {
    auto* box = Placed(new TDBComboBox, parent, name, place);
    box->SetItems(entries);
    box->SetDataSource(&source);
    box->SetDataField(QString::fromLatin1(field));
    box->SetImeName(kChineseInputMethod);
    return box;
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption, int left, int top) {
    auto* label = Named(new QLabel(caption, parent), name);
    label->adjustSize();
    label->move(left, top);
    return label;
}

}  // namespace

void TQuotation::BuildFindPage() {
    QuotationFind = Named(new QWidget, "QuotationFind");
    PageControl1->addTab(QuotationFind, QStringLiteral("報價單查詢"));
    Panel1 = FixedHeight(Named(new TPanel(QuotationFind), "Panel1"), 73);
    BuildSearchPanel();
    GroupBox1 = FixedHeight(Group(QuotationFind, "GroupBox1", QStringLiteral("報價單")), 136);
    DBGrid1 = Grid(GroupBox1, "DBGrid1", data_->DataSourceMaster, kHeaderColumns, true);
    GroupBox1->layout()->addWidget(DBGrid1);
    GroupBox2 = FillingTheRest(Group(QuotationFind, "GroupBox2", QStringLiteral("報價明細")));
    DBGrid2 = Grid(GroupBox2, "DBGrid2", data_->DataSourceDitale, LineColumns(false), true);
    GroupBox2->layout()->addWidget(DBGrid2);
    Splitter1 = Named(new TSplitter(QuotationFind, Panel1, GroupBox2, 16), "Splitter1");
    Splitter2 = Named(new TSplitter(QuotationFind, GroupBox1, GroupBox2, 15), "Splitter2");

    QVBoxLayout* page = StackFromTop(QuotationFind);
    for (QWidget* band : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Splitter1),
                          static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(Splitter2)}) {
        page->addWidget(band);
    }
    page->addWidget(GroupBox2, 1);
}

void TQuotation::BuildSearchPanel() {
    Label13 = Label(Panel1, "Label13", QStringLiteral("客戶編號"), 16, 16);
    Label13->resize(56, 13);
    EdtCustNo = Named(new QLineEdit(Panel1), "EdtCustNo");
    EdtCustNo->setGeometry(80, 16, 49, kEditHeight);
    Label1 = Label(Panel1, "Label1", QStringLiteral("報價單號"), 16, 40);
    Label1->resize(56, 13);
    EdtQuotationNumber = Named(new QLineEdit(Panel1), "EdtQuotationNumber");
    EdtQuotationNumber->setGeometry(80, 40, 121, kEditHeight);
    AttachInputMethod(EdtQuotationNumber, kChineseInputMethod);
    BtnFind = Named(new QPushButton(QStringLiteral("查詢"), Panel1), "BtnFind");
    BtnFind->setGeometry(344, 40, 75, 25);
    // The customer-number box is typed in the default layout, without the input method.
    QWidget::setTabOrder(EdtQuotationNumber, BtnFind);
    QWidget::setTabOrder(BtnFind, EdtCustNo);
}

void TQuotation::BuildInputPage() {
    QuotationInput = Named(new QWidget, "QuotationInput");
    PageControl1->addTab(QuotationInput, QStringLiteral("報價單輸入"));
    ToolBar1 = CreateRecordToolBar(QuotationInput);
    Panel2 = FixedHeight(Named(new TPanel(QuotationInput), "Panel2"), 180);
    BuildHeaderPanel();
    GroupBox4 = FillingTheRest(Group(QuotationInput, "GroupBox4", QStringLiteral("報價明細輸入")));
    DBGrid3 = Grid(GroupBox4, "DBGrid3", data_->DataSourceDitale, LineColumns(true), false);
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
    Label(Panel2, "Label2", QStringLiteral("客戶編號  "), 30, 23);
    QLabel* Label3 = Label(Panel2, "Label3", QStringLiteral("報價單號   "), 30, 54);
    QPalette red = Label3->palette();
    red.setColor(Label3->foregroundRole(), Qt::red);  // on a panel the text is button text
    Label3->setPalette(red);
    Label(Panel2, "Label12", QStringLiteral("業務員   "), 232, 54);
    Label(Panel2, "Label4", QStringLiteral("付款方式   "), 30, 85);
    Label(Panel2, "Label6", QStringLiteral("交貨方式   "), 232, 85);
    Label(Panel2, "Label8", QStringLiteral("稅別   "), 418, 85);
    Label(Panel2, "Label5", QStringLiteral("付款條件   "), 30, 116);
    Label(Panel2, "Label7", QStringLiteral("幣別   "), 232, 116);
    Label(Panel2, "Label9", QStringLiteral("稅率   "), 418, 116);
    Label(Panel2, "Label10", QStringLiteral("報價日期   "), 30, 147);
    Label(Panel2, "Label11", QStringLiteral("有效日期"), 232, 147);
    BuildHeaderInputs();
}

void TQuotation::BuildHeaderInputs() {
    TDataSource& header = data_->DataSourceMaster;
    DBEdit1 = HeaderEdit(Panel2, "DBEdit1", header, "Cust_no", {99, 19, 46});
    BtnCustNoFind = Named(new QPushButton(Panel2), "BtnCustNoFind");
    BtnCustNoFind->setGeometry(146, 17, 25, 25);
    BtnCustNoFind->setIcon(glyphs::GlyphIcon(glyphs::TorchGlyph()));
    BtnCustNoFind->setIconSize(QSize(16, 16));
    DBEdit2 = HeaderEdit(Panel2, "DBEdit2", data_->DataSource3, "cust_name", {172, 19, 177});
    QPalette buttonFace = DBEdit2->palette();
    buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
    DBEdit2->setPalette(buttonFace);
    DBEdit3 = HeaderEdit(Panel2, "DBEdit3", header, "quotation_number", {99, 50, 89});
    DBComboBox5 = HeaderList(Panel2, "DBComboBox5", header, "sales", {299, 50, 95},
                             {QStringLiteral("業務甲")});
    DBComboBox1 = HeaderList(Panel2, "DBComboBox1", header, "pay_mode", {99, 81, 94},
                             {"現金", "支票", "國內T/T", "國內L/C", "國外T/T", "月結30天"});
    DBComboBox3 = HeaderList(Panel2, "DBComboBox3", header, "consign_mode", {299, 81, 86},
                             {"快遞", "貨運", "郵寄", "自己送貨", "船運", "空運"});
    DBEdit4 = HeaderEdit(Panel2, "DBEdit4", header, "tax_type", {458, 81, 48});
    DBComboBox2 = HeaderList(Panel2, "DBComboBox2", header, "pay_condition", {99, 112, 94},
                             {"FOS", "C&F", "C&I", "CIF", "DDP", "DDU", "其他(昆山)"});
    DBComboBox4 = HeaderList(Panel2, "DBComboBox4", header, "money_type", {299, 112, 86},
                             {"RMB", "NTD", "USD", "HKD", "JPY", "其他"});
    DBEdit5 = HeaderEdit(Panel2, "DBEdit5", header, "tax_rate", {459, 113, 48});
    DBEdit6 = HeaderEdit(Panel2, "DBEdit6", header, "quotation_date", {99, 143, 78});
    DBEdit7 = HeaderEdit(Panel2, "DBEdit7", header, "availability_date", {299, 143, 86});

    const QList<QWidget*> tabOrder = {
        DBEdit1,     BtnCustNoFind, DBEdit3, DBComboBox5, DBComboBox1, DBComboBox2, DBComboBox3,
        DBComboBox4, DBEdit4,       DBEdit5, DBEdit6,     DBEdit7,     DBEdit2};
    for (qsizetype i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
}
