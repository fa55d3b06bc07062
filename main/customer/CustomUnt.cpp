/*
 * Lays out the customer window and turns clicks, menu items and search typing into calls on one
 * CustomerMaintenance object. The constructor works in a fixed order: controls, menus, the logic
 * around them, the signal connections, and last the opening of the data. Grid and editors are
 * bound to the same data source, so they follow one current row. Record commands reach the query
 * through logic_, while printing and export read it directly. textControls_ and switches_ own the
 * adapters that logic_ points at, and the destructor ends the logic before the controls, and the
 * controls before the data.
 */
#include "customer/CustomUnt.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "controls/BoundForm.h"
#include "controls/TDBComboBox.h"
#include "controls/TDBEdit.h"
#include "controls/TDBGrid.h"
#include "customer/UpperCaseValidator.h"
#include "data/QueryCatalogue.h"
#include "data/TADOQuery.h"
#include "furniture/AccessibleNames.h"
#include "furniture/CommandKeys.h"
#include "furniture/CommandWords.h"
#include "furniture/CommonLook.h"
#include "furniture/Form.h"
#include "furniture/Glyphs.h"
#include "furniture/InputMethod.h"
#include "furniture/MdiChild.h"
#include "furniture/MenuLook.h"
#include "furniture/MenuMerge.h"
#include "furniture/OutputDialogs.h"
#include "furniture/Panel.h"
#include "furniture/Prompts.h"
#include "furniture/RecordToolBar.h"
#include "output/OutputSettings.h"
#include "output/TableDocument.h"
#include "output/TableExport.h"
#include "windowkit/CommandGuard.h"
#include "windowkit/CommandPresses.h"
#include "windowkit/ControlAdapters.h"
#include "windowkit/WindowData.h"

namespace {

constexpr int kLabelHeight = 13;
constexpr int kEditorHeight = 21;
constexpr int kSplitterWidth = 3;

// One row of the editing panel: its label, the editor's name, column and place, and where the
// window keeps the edit box (none: the row's editor is the drop-down box).
struct EditorRow {
    const char* label;
    const char* caption;
    QPoint labelAt;
    const char* editor;
    const char* column;
    int left, top, width;
    // A pointer to member lets this constant table name a field of CustomerEditBoxes before any
    // window exists; BuildEditingPanel applies it to the window's own DBEdit.
    TDBEdit* CustomerEditBoxes::*box;
};

// In tab order. DBComboBox1 (sales) stands at tab position 10, before DBEdit10.
const EditorRow kEditorRows[] = {
    {"Label1",
     "客戶編號    ",
     {23, 24},
     "DBEdit1",
     "cust_no",
     86,
     20,
     43,
     &CustomerEditBoxes::cust_no},
    {"Label11",
     "公司簡稱    ",
     {272, 24},
     "DBEdit2",
     "cust_name",
     344,
     20,
     121,
     &CustomerEditBoxes::cust_name},
    {"Label4",
     "公司名稱    ",
     {23, 53},
     "DBEdit3",
     "all_name",
     86,
     49,
     379,
     &CustomerEditBoxes::all_name},
    {"Label5",
     "公司地址   ",
     {23, 82},
     "DBEdit4",
     "incaddr",
     86,
     78,
     379,
     &CustomerEditBoxes::incaddr},
    {"Label6",
     "聯繫人    ",
     {23, 112},
     "DBEdit5",
     "linkman",
     86,
     108,
     67,
     &CustomerEditBoxes::linkman},
    {"Label7", "電話1    ", {280, 112}, "DBEdit6", "tel1", 343, 108, 107, &CustomerEditBoxes::tel1},
    {"Label8", "電話2    ", {23, 141}, "DBEdit7", "tel2", 86, 137, 107, &CustomerEditBoxes::tel2},
    {"Label12", "傳真    ", {280, 141}, "DBEdit8", "fax", 343, 137, 105, &CustomerEditBoxes::fax},
    {"Label13", "E-mail", {23, 170}, "DBEdit9", "email", 86, 166, 121, &CustomerEditBoxes::email},
    {"Label15",
     "郵編",
     {280, 170},
     "DBEdit11",
     "PostalCode",
     343,
     166,
     50,
     &CustomerEditBoxes::PostalCode},
    {"Label9", "業務員    ", {23, 200}, "DBComboBox1", "sales", 86, 196, 83, nullptr},
    {"Label14",
     "維護日期    ",
     {280, 200},
     "DBEdit10",
     "create_date",
     343,
     196,
     73,
     &CustomerEditBoxes::create_date},
};

// A classic splitter's bar takes the mouse over just its own pixels, and a drag moves it as far
// as the mouse moves (Qt's handle grabs a margin around a thin bar, which shifts the bar by that
// margin as a drag starts).
class ClassicSplitterHandle : public QSplitterHandle {
  public:
    using QSplitterHandle::QSplitterHandle;

  protected:
    // Calls QWidget's handler and passes over QSplitterHandle's, which is where Qt widens a thin
    // handle's grab area. Calling the direct base class instead would bring the margin back.
    void resizeEvent(QResizeEvent* event) override { QWidget::resizeEvent(event); }
};

class ClassicSplitter : public QSplitter {
  public:
    using QSplitter::QSplitter;

  protected:
    // QSplitter asks for a handle as each widget is inserted and owns what it gets, so this
    // override is the way to put the handle class above in place.
    QSplitterHandle* createHandle() override {
        return new ClassicSplitterHandle(orientation(), this);
    }
};

// The register's columns with their titles, as printed and exported too; then the columns the
// grid keeps out of sight.
QList<TColumn> GridColumns() {
    QList<TColumn> columns;
    for (const ExportColumn& column : CustomerColumns()) {
        columns.append({column.field, column.title});
    }
    // create_date is hidden in the grid but still has an editor, DBEdit10, in the panel below.
    for (const char* hidden : {"ap_user", "ed_user", "create_date", "last_date"}) {
        columns.append({QString::fromLatin1(hidden), QString(), false});
    }
    return columns;
}

}  // namespace

// data_ is created ahead of the body because BuildGrid and BuildEditingPanel bind their controls
// to its DataSource1.
TCustFrm::TCustFrm(QWidget* owner, Databases& databases)
    : QWidget(owner),
      data_(std::make_unique<CustomerListData>(Connections::kReadWrite, TConnectMode::cmReadWrite,
                                               databases)) {
    setObjectName("CustFrm");
    setWindowTitle("客戶基本資料維護");
    ApplyCommonLook(this);
    // The layout is drawn for a client area of 542 x 404, from the top: the toolbar, the upper
    // band (132), Splitter2 and the editing panel (240). The window opens with 19 pixels more,
    // which the band takes.
    resize(542, 404);
    // These steps fill the members used further down: the splitters take in Panel1, Panel3 and
    // Panel2, and BuildLogic wraps the toolbar's buttons and the boxes.
    ToolBar1 = CreateRecordToolBar(this);
    BuildSearchPanel();
    BuildGrid();
    BuildEditingPanel();

    Splitter1 = Named(new ClassicSplitter(Qt::Horizontal), "Splitter1");
    Splitter1->setHandleWidth(kSplitterWidth);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(Panel3);
    Splitter1->setStretchFactor(0, 0);  // the grid panel takes changes of width
    Splitter1->setStretchFactor(1, 1);
    // 201 and 338 with the 3 pixel bar between them make the drawn width of 542.
    Splitter1->setSizes({201, 338});

    // Dragging Splitter2 moves the border between the band and the editing panel; when the
    // window is resized, the editing panel keeps its height and the band takes the change.
    Splitter2 = Named(new ClassicSplitter(Qt::Vertical), "Splitter2");
    Splitter2->setHandleWidth(kSplitterWidth);
    Splitter2->setChildrenCollapsible(false);
    Splitter2->addWidget(Splitter1);
    Splitter2->addWidget(Panel2);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    // 132, the bar of 3 and 240 make 375, which leaves 29 of the drawn 404 for the toolbar.
    Splitter2->setSizes({132, 240});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Splitter2, 1);

    // The order matters from here on. WireCommands connects the actions that BuildMenus stores and
    // handlers that dereference logic_, so both must exist by then. Opening comes last, when the
    // grid, the editors and the logic are all in place to receive the data.
    BuildMenus();
    BuildLogic();
    WireCommands();
    OpenAtCreation();
}

TCustFrm::~TCustFrm() {
    // logic_ points at adapters of the controls and refers to the query, so it goes first. The
    // controls must then go here, in the body: left to QWidget's destructor, they would be deleted
    // after data_, while still bound to its data source.
    logic_.reset();
    DeleteControlsBeforeData(*this);
}

void TCustFrm::BuildSearchPanel() {
    Panel1 = Named(new TPanel, "Panel1");
    // A minimum of 1 replaces the panel's own size hint as the splitter's limit, so the panel can
    // be dragged almost shut; 0 would count as not set. Panel2 does the same with its height.
    Panel1->setMinimumWidth(1);
    Panel1->setAccessibleName(QStringLiteral("查詢"));  // apart from the editors' boxes
    const Form panel(Panel1);
    QLabel* Label10 = panel.Label("Label10", "公司簡稱    ", {16, 20}, kLabelHeight);
    edtname = panel.Place(new QLineEdit, "edtname", {78, 17, 105, kEditorHeight});
    NameByLabel(Label10, edtname);
    QLabel* Label2 = panel.Label("Label2", "公司地址  ", {16, 52}, kLabelHeight);
    Edtaddress = panel.Place(new QLineEdit, "Edtaddress", {78, 48, 107, kEditorHeight});
    NameByLabel(Label2, Edtaddress);
    // Only the address box changes case: typing "a1" there leaves "A1", while edtname keeps what
    // is typed. The box is the validator's parent because setValidator does not take ownership.
    Edtaddress->setValidator(new UpperCaseValidator(Edtaddress));
    BtnFind = panel.Place(new QPushButton("查詢"), "BtnFind", {24, 84, 65, 25});
    // Both buttons start disabled; the first change of text in either search box enables them
    // through edtnameChange.
    BtnFind->setEnabled(false);
    BtnCancel = panel.Place(new QPushButton("取消"), "BtnCancel", {112, 84, 65, 25});
    BtnCancel->setEnabled(false);
    AttachInputMethod(edtname, kChineseInputMethod);
    AttachInputMethod(Edtaddress, kChineseInputMethod);
    setTabOrder(edtname, Edtaddress);
    setTabOrder(Edtaddress, BtnFind);
    setTabOrder(BtnFind, BtnCancel);
}

void TCustFrm::BuildGrid() {
    Panel3 = Named(new TPanel, "Panel3");
    DBGrid1 = Named(new TDBGrid(Panel3), "DBGrid1");
    DBGrid1->setAccessibleName(windowTitle());  // no group holds it
    DBGrid1->SetColumns(GridColumns());
    // Rows are changed through the editing panel, which is bound to the same data source, and not
    // in the grid's cells.
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetImeName(kChineseInputMethod);
    DBGrid1->SetDataSource(&data_->DataSource1);
    auto* fill = new QVBoxLayout(Panel3);  // inside the bevels
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(DBGrid1);
}

void TCustFrm::BuildEditingPanel() {
    Panel2 = Named(new TPanel, "Panel2");
    Panel2->setMinimumHeight(1);
    Panel2->setAccessibleName(QStringLiteral("編輯"));  // as its menu
    const BoundForm panel(Panel2, data_->DataSource1);
    QWidget* previous = nullptr;
    // Each pass makes a label and an editor, then links the editor into the tab chain. For
    // "Label8" it creates DBEdit7 on column tel2 at (86, 137), 107 by 21 pixels, and stores it in
    // DBEdit.tel2.
    for (const EditorRow& row : kEditorRows) {
        QLabel* label = panel.Label(row.label, row.caption, row.labelAt, kLabelHeight);
        const QRect where(row.left, row.top, row.width, kEditorHeight);
        QWidget* editor = nullptr;
        // A null box marks the one drop-down row, sales; applying a null pointer to member would
        // be undefined behaviour.
        if (row.box) {
            editor = DBEdit.*row.box = panel.Edit(row.editor, row.column, where);
        } else {
            editor = DBComboBox1 = panel.List(row.editor, row.column, where, {"業務甲"});
        }
        NameByLabel(label, editor);
        // The first editor has no predecessor; each later one follows the editor of the row
        // before, so the table's order is the tab order.
        if (previous) {
            setTabOrder(previous, editor);
        }
        previous = editor;
    }
    // The number box looks read-only but stays enabled and editable; the logic disables the
    // other editors until New or Edit.
    QPalette grey = DBEdit.cust_no->palette();
    // Only the Base colour of a copy of the palette changes. This has to come after the loop,
    // which creates the box.
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    DBEdit.cust_no->setPalette(grey);
}

void TCustFrm::BuildMenus() {
    MainMenu1 = CreateChildMainMenu(this);
    QMenu* N1 = TopLevelMenu(MainMenu1, "N1", "編輯(&E)", 1);
    using glyphs::MenuGlyph;
    using glyphs::MenuItemIcon;
    // The actions are kept in editMenu_, and those of the context menu in popupMenu_, so that
    // WireCommands can pair each with its toolbar button. An item added here does nothing until it
    // has a place in that table.
    editMenu_.append = MenuItem(N1, "Nappend", CommandWords::kNew, MenuItemIcon(MenuGlyph::Append));
    editMenu_.edit = MenuItem(N1, "Nedit", CommandWords::kEdit, MenuItemIcon(MenuGlyph::Edit));
    editMenu_.remove =
        MenuItem(N1, "Ndelte", CommandWords::kDelete, MenuItemIcon(MenuGlyph::Delete));
    editMenu_.cancel =
        MenuItem(N1, "Ncancel", CommandWords::kCancel, MenuItemIcon(MenuGlyph::Cancel));
    MenuSeparator(N1, "N7");
    editMenu_.save = MenuItem(N1, "Nsave", CommandWords::kSave, MenuItemIcon(MenuGlyph::Save));

    // Belongs to the window and stays out of the menu bar; contextMenuEvent is what shows it.
    PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
    popupMenu_.append =
        MenuItem(PopupMenu1, "N8", CommandWords::kNew, MenuItemIcon(MenuGlyph::Append));
    MenuSeparator(PopupMenu1, "N9");
    popupMenu_.edit =
        MenuItem(PopupMenu1, "N2", CommandWords::kEdit, MenuItemIcon(MenuGlyph::Edit));
    popupMenu_.remove =
        MenuItem(PopupMenu1, "N3", CommandWords::kDelete, MenuItemIcon(MenuGlyph::Delete));
    popupMenu_.cancel =
        MenuItem(PopupMenu1, "N4", CommandWords::kCancel, MenuItemIcon(MenuGlyph::Cancel));
    MenuSeparator(PopupMenu1, "N5");
    popupMenu_.save =
        MenuItem(PopupMenu1, "N6", CommandWords::kSave, MenuItemIcon(MenuGlyph::Save));

    XPBarMenu1 = Named(new TXPBarMenu(this), "XPBarMenu1");
}

void TCustFrm::BuildLogic() {
    // Stores the new adapter in textControls_ and hands back a plain pointer. The vector may grow
    // later without harm, as only the unique_ptrs move and the adapters stay where they are.
    auto text = [this](TextControl* control) {
        textControls_.emplace_back(control);
        return control;
    };
    auto edit = [&](TDBEdit* box) { return text(new LineEditControl(box)); };
    const CustomerEditBoxes& b = DBEdit;
    // The values are matched by position and all have the same type, so a swapped pair would
    // compile and fill the wrong box. The order differs from the tab order: create_date stands
    // before PostalCode, and the drop-down box is last.
    CustomerEditors editors{
        edit(b.cust_no),     edit(b.cust_name),  edit(b.all_name),
        edit(b.incaddr),     edit(b.linkman),    edit(b.tel1),
        edit(b.tel2),        edit(b.fax),        edit(b.email),
        edit(b.create_date), edit(b.PostalCode), text(new ComboBoxControl(DBComboBox1))};
    // Same ownership as text above: switches_ keeps the object, the logic gets a pointer.
    auto button = [this](QWidget* widget) {
        switches_.push_back(std::make_unique<WidgetSwitch>(widget));
        return switches_.back().get();
    };
    CustomerSwitches switches{button(ToolBar1->BtnUndo), button(ToolBar1->BtnSave), button(BtnFind),
                              button(BtnCancel)};
    CustomerSearchBoxes search{text(new LineEditControl(edtname)),
                               text(new LineEditControl(Edtaddress))};
    // The logic keeps references to the query and to prompts_, so both must outlive it; logic_ is
    // declared last in the class, after everything it uses. Its constructor also disables the
    // editors, which is why they must be wrapped before this point.
    logic_ = std::make_unique<CustomerMaintenance>(data_->ADOQuery1, editors, switches, search,
                                                   prompts_);
}

void TCustFrm::WireCommands() {
    // Each command runs from its toolbar button and from its items in both menus.
    struct Command {
        QToolButton* button;
        QAction* menuItem;
        QAction* popupItem;
        void (TCustFrm::*handler)();
    };
    // A null item means that the command has no menu entry: moving, leaving, printing and
    // exporting run from the toolbar alone.
    const Command commands[] = {
        {ToolBar1->BtnNew, editMenu_.append, popupMenu_.append, &TCustFrm::BtnNewClick},
        {ToolBar1->BtnEdit, editMenu_.edit, popupMenu_.edit, &TCustFrm::BtnEditClick},
        {ToolBar1->BtnDel, editMenu_.remove, popupMenu_.remove, &TCustFrm::BtnDelClick},
        {ToolBar1->BtnUndo, editMenu_.cancel, popupMenu_.cancel, &TCustFrm::BtnUndoClick},
        {ToolBar1->BtnSave, editMenu_.save, popupMenu_.save, &TCustFrm::BtnSaveClick},
        {ToolBar1->BtnTop, nullptr, nullptr, &TCustFrm::BtnTopClick},
        {ToolBar1->BtnBack, nullptr, nullptr, &TCustFrm::BtnBackClick},
        {ToolBar1->BtnNext, nullptr, nullptr, &TCustFrm::BtnNextClick},
        {ToolBar1->BtnEnd, nullptr, nullptr, &TCustFrm::BtnEndClick},
        {ToolBar1->BtnExit, nullptr, nullptr, &TCustFrm::BtnExitClick},
        {ToolBar1->BtnPrint, nullptr, nullptr, &TCustFrm::BtnPrintClick},
        {ToolBar1->BtnExcel, nullptr, nullptr, &TCustFrm::BtnExcelClick},
    };
    auto* presses = new CommandPresses(this);
    for (const Command& c : commands) {
        // The handler is copied out because commands is a local array; a lambda holding a
        // reference to c would dangle once this method returns.
        const auto handler = c.handler;
        auto run = [this, handler] { (this->*handler)(); };
        presses->Connect(c.button, &QToolButton::clicked, run);
        for (QAction* item : {c.menuItem, c.popupItem}) {
            if (item) {
                presses->Connect(item, &QAction::triggered, run);
            }
        }
    }
    presses->Connect(BtnFind, &QPushButton::clicked, [this] { BtnFindClick(); });
    const TRecordToolBar& bar = *ToolBar1;
    // BtnExit is the one toolbar button of the table above that is not in this list.
    bar.BindKeys(*new CommandKeys(this),
                 {bar.BtnNew, bar.BtnEdit, bar.BtnDel, bar.BtnUndo, bar.BtnSave, bar.BtnTop,
                  bar.BtnBack, bar.BtnNext, bar.BtnEnd, bar.BtnPrint, bar.BtnExcel});
    presses->Connect(BtnCancel, &QPushButton::clicked, [this] { BtnCancelClick(); });
    // textChanged also fires when the program sets the text, so BtnCancelClick, which empties the
    // boxes, comes through here too. Both boxes share one handler, since it does not matter which
    // of them changed.
    ConnectGuarded(edtname, &QLineEdit::textChanged, this, [this] { edtnameChange(); });
    ConnectGuarded(Edtaddress, &QLineEdit::textChanged, this, [this] { edtnameChange(); });
}

// The connection and the query open while the window is built; each failure is shown and
// the window opens all the same, with its data set closed.
void TCustFrm::OpenAtCreation() {
    OpenAtWindowCreation(data_->ADOConnection1, data_->ADOQuery1);
}

void TCustFrm::contextMenuEvent(QContextMenuEvent* event) {
    // popup returns at once, unlike exec, and takes screen coordinates, hence globalPos. Requests
    // that a child widget ignores arrive here as well.
    PopupMenu1->popup(event->globalPos());
}

// The logic lists all customers again before it appends, so the result of an earlier search is
// replaced. It then fills in the next number and today's date and enables the editors.
void TCustFrm::BtnNewClick() {
    logic_->New();
}
void TCustFrm::BtnEditClick() {
    logic_->Edit();
}
// The question is asked inside the logic, so the toolbar and both menus get it without asking
// here.
void TCustFrm::BtnDelClick() {
    logic_->Delete();
}
void TCustFrm::BtnSaveClick() {
    logic_->Save();
}
// Cancels the pending change in the query and disables the editors again.
void TCustFrm::BtnUndoClick() {
    logic_->Undo();
}
void TCustFrm::BtnTopClick() {
    logic_->First();
}
void TCustFrm::BtnBackClick() {
    logic_->Prior();
}
void TCustFrm::BtnNextClick() {
    logic_->Next();
}
void TCustFrm::BtnEndClick() {
    logic_->Last();
}
void TCustFrm::BtnPrintClick() {
    const OutputSettings settings = ReadOutputSettings();
    if (!settings.toolbar) {
        return;
    }
    // The rows are collected once, before the preview opens. The lambda refers to this local
    // table, so it can be called only until Preview returns.
    const ExportTable table = TableOf(data_->ADOQuery1, CustomerColumns());
    OutputDialogs::current().Preview(
        this, windowTitle(), settings.paper,
        [&](QPagedPaintDevice& printer) { PaintTable(printer, windowTitle(), table); });
}
void TCustFrm::BtnExcelClick() {
    if (!ReadOutputSettings().toolbar) {
        return;
    }
    const QString path =
        OutputDialogs::current().SaveFileName(this, QStringLiteral("customer.xlsx"));
    // An empty path means that no file name was chosen, and nothing is written.
    if (!path.isEmpty()) {
        WriteXlsx(path, TableOf(data_->ADOQuery1, CustomerColumns()));
    }
}
// When both boxes are filled, the name box wins and the address is ignored.
void TCustFrm::BtnFindClick() {
    logic_->Find();
}
void TCustFrm::edtnameChange() {
    logic_->SearchTextChanged();
}
// Empties the two boxes but runs no query: the grid keeps its rows until the next Find or New.
void TCustFrm::BtnCancelClick() {
    logic_->ClearSearch();
}
void TCustFrm::BtnExitClick() {
    CloseMdiChild(this);
}
