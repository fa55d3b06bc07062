#include "controls/TDBGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include "controls/GridCellDelegate.h"
#include "controls/GridIndicator.h"
#include "controls/TDBEdit.h"
#include "controls/TypingRules.h"
#include "data/TCustomADODataSet.h"
#include "furniture/InputMethod.h"
#include "furniture/Prompts.h"
#include "windowkit/CommandGuard.h"

namespace {
constexpr int kWidthWithoutField = 64;
constexpr int kCellPadding = 4;

constexpr QAbstractItemView::EditTriggers kEditingTriggers =
    QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked;
}  // namespace

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setVerticalHeader(new GridIndicator(this));
    setModel(model_);
    setItemDelegate(new GridCellDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(kEditingTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // The corner button stays disabled; assistive technology still lists it, under what it
    // would do.
    for (QAbstractButton* corner : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        corner->setAccessibleName(QStringLiteral("全選"));
    }
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);

    connect(model_, &GridModel::RowsAboutToChange, this, &TDBGrid::CloseCellEditor);
    connect(model_, &GridModel::RowsChanged, this, &TDBGrid::FollowCurrentRow);
    // The view's current cell moves down with its row by itself: kept in sight, the cell's
    // editor left open.
    connect(model_, &GridModel::RowsCameAbove, this, &TDBGrid::KeepCurrentRowInSight);
    connect(model_, &QAbstractItemModel::modelReset, this, &TDBGrid::LayOutColumns);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!following_ && current.isValid()) {
                    MoveDataSetTo(current.row());
                }
            });
    focusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
            if (from && to && Contains(from) && !Contains(to) && to->window() == window()) {
                LeaveGrid();
            }
        });
    LayOutColumns();
}

TDBGrid::~TDBGrid() {
    disconnect(focusWatch_);  // focus moves while the widgets below are torn down
}

void TDBGrid::SetReadOnly(bool on) {
    readOnly_ = on;
    model_->SetEditable(!on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers : kEditingTriggers);
    if (on) {
        CloseCellEditor();
    }
}

void TDBGrid::SetImeName(const QString& name) {
    AttachInputMethod(this, name);
}

QString TDBGrid::ImeName() const {
    return InputMethodOf(this);
}

bool TDBGrid::CanModify() const {
    return !readOnly_ && DataSet() && DataSet()->CanModify();
}

bool TDBGrid::UntouchedNewRow() const {
    const TCustomADODataSet* dataSet = DataSet();
    return dataSet && dataSet->State() == dsInsert && !dataSet->Modified() &&
           !(editor_ && editor_->HasPendingText());
}

bool TDBGrid::Contains(const QWidget* widget) const {
    return widget == this || isAncestorOf(widget);
}

// --- the current row, both ways ----------------------------------------------------------------

void TDBGrid::FollowCurrentRow() {
    // With no rows, an editable grid's empty row holds the current cell.
    const int row = model_->IsEmptyRow(0) ? 0 : model_->CurrentRow();
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    while (column < model_->columnCount() - 1 && isColumnHidden(column)) {
        ++column;
    }
    SetCurrentCell(row, column);
}

// Moves the view's current cell without moving the data set.
void TDBGrid::SetCurrentCell(int row, int column) {
    following_ = true;
    selectionModel()->setCurrentIndex(model_->index(row, column),
                                      QItemSelectionModel::ClearAndSelect);
    following_ = false;
    scrollTo(currentIndex());
}

// A resize, or rows arriving above the current row, scrolls no further than needed to show the
// whole current row (as far as the viewport allows), and leaves the columns in sight as they
// were.
void TDBGrid::KeepCurrentRowInSight() {
    const int row = currentIndex().row();
    if (row < 0 || viewport()->height() <= 0) {
        return;
    }
    const int top = rowViewportPosition(row);
    if (top >= 0 && top + rowHeight(row) <= viewport()->height()) {
        return;
    }
    int column = columnAt(0);
    if (column < 0 || isColumnHidden(column)) {
        column = FirstShownColumn(1);
    }
    if (column < 0) {
        return;
    }
    const int left = horizontalScrollBar()->value();
    scrollTo(model_->index(row, column));
    horizontalScrollBar()->setValue(left);
}

// A click or a moving key made another row current in the view: the data set follows, or, when
// it refuses to leave its row (a pending row that cannot be posted), the view goes back.
void TDBGrid::MoveDataSetTo(int row) {
    TCustomADODataSet* dataSet = DataSet();
    if (!dataSet || dataSet->RecNo() == row || model_->IsEmptyRow(row)) {
        return;
    }
    RunGuarded([&] { dataSet->MoveTo(row); });
    FollowCurrentRow();
}

// --- the cell editor -----------------------------------------------------------------------------

QWidget* TDBGrid::CreateCellEditor(QWidget* parent, const QModelIndex& index) {
    const TField* field = model_->FieldOf(index.column());
    if (!CanModify() || !field || index.row() != model_->CurrentRow()) {
        return nullptr;  // the empty row of a grid with no rows takes no editor until typed into
    }
    auto* cell = new TDBEdit(parent);
    cell->setFrame(false);
    cell->SetDataSource(model_->DataSource());
    cell->SetDataField(field->FieldName());
    if (!ImeName().isEmpty()) {
        cell->SetImeName(ImeName());
    }
    editor_ = cell;
    return cell;
}

bool TDBGrid::CommitCellEditor() {
    return !editor_ || editor_->TryUpdateRecord();
}

// Closing drops what the editor has not written: callers commit first where the text counts.
void TDBGrid::CloseCellEditor() {
    if (editor_) {
        closeEditor(editor_, QAbstractItemDelegate::NoHint);
    }
}

void TDBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (auto* cell = qobject_cast<TDBEdit*>(editor)) {
        cell->SetDataSource(nullptr);  // a closed editor writes nothing any more
    }
    if (editor == editor_) {
        editor_ = nullptr;
    }
    QTableView::closeEditor(editor, hint);
}

// --- keys ------------------------------------------------------------------------------------

bool TDBGrid::IsGridKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    switch (event.key()) {
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Insert:
            return modifiers == Qt::NoModifier;
        case Qt::Key_Delete:
            return modifiers == Qt::ControlModifier;
        default:
            return false;
    }
}

void TDBGrid::GridKey(QKeyEvent* event) {
    event->accept();
    if (event->key() == Qt::Key_Escape) {
        EscapeKey();
        return;
    }
    if (!CommitCellEditor()) {
        return;  // a refused text keeps its cell
    }
    CloseCellEditor();
    switch (event->key()) {
        case Qt::Key_Up:
            RunGuarded([this] { RowUp(); });
            break;
        case Qt::Key_Down:
            RunGuarded([this] { RowDown(); });
            break;
        case Qt::Key_Insert:
            if (CanModify()) {
                RunGuarded([this] { DataSet()->Insert(); });
            }
            break;
        case Qt::Key_Delete:
            DeleteKey();
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            const bool forward = event->key() == Qt::Key_Tab;
            bool stays = true;  // a refused move keeps its cell, as Down does
            RunGuarded([this, forward, &stays] { stays = TabKey(forward); });
            if (!stays) {
                LeaveByTab(forward);
            }
            break;
        }
        default:
            QTableView::keyPressEvent(event);  // the page keys move the current cell
            break;
    }
}

// The view moves over the rows read so far: a move to the end, or a page down past them, has
// the data set read on first, so the move lands where it would over every row.
QModelIndex TDBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (TCustomADODataSet* dataSet = DataSet()) {
        const int row = std::max(currentIndex().row(), 0);
        if (action == MoveEnd) {
            RunGuarded([dataSet] { dataSet->RecordCount(); });
        } else if (action == MovePageDown) {
            const int page = verticalScrollBar()->pageStep();
            RunGuarded([dataSet, row, page] { dataSet->HasRecord(row + page + 1); });
        }
        model_->ShowArrivedRows();
    }
    return QTableView::moveCursor(action, modifiers);
}

// Tab and Shift+Tab walk the cells: past the last cell of a row to the first of the next, before
// the first to the last of the one above. Past the grid's last cell, or before its first, they
// say so (false), and the focus moves on as from any other control; Tab appends no row.
bool TDBGrid::TabKey(bool forward) {
    TCustomADODataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty() || !currentIndex().isValid()) {
        return false;
    }
    const int step = forward ? 1 : -1;
    int column = currentIndex().column();
    do {
        column += step;
    } while (column >= 0 && column < model_->columnCount() && isColumnHidden(column));
    if (column < 0 || column >= model_->columnCount()) {
        const bool atTheEnd =
            forward ? !dataSet->HasRecord(dataSet->RecNo() + 1) : dataSet->RecNo() <= 0;
        if (atTheEnd) {
            return false;
        }
        forward ? RowDown() : RowUp();
        column = FirstShownColumn(step);
    }
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (column >= 0 && row < model_->rowCount()) {
        SetCurrentCell(row, column);
    }
    return true;
}

// The focus goes to the control before or after the grid, also from an open cell editor.
void TDBGrid::LeaveByTab(bool forward) {
    CloseCellEditor();
    setFocus(Qt::OtherFocusReason);
    QAbstractScrollArea::focusNextPrevChild(forward);
}

// The first shown column from the left (step 1) or from the right (step -1); -1 when none.
int TDBGrid::FirstShownColumn(int step) const {
    const int count = model_->columnCount();
    for (int c = step > 0 ? 0 : count - 1; c >= 0 && c < count; c += step) {
        if (!isColumnHidden(c)) {
            return c;
        }
    }
    return -1;
}

void TDBGrid::RowDown() {
    TCustomADODataSet* dataSet = DataSet();
    if (!dataSet) {
        return;
    }
    if (UntouchedNewRow()) {
        if (dataSet->HasRecord(dataSet->RecNo() + 1)) {
            dataSet->Cancel();
        }
        return;
    }
    dataSet->Next();
    if (dataSet->Eof() && CanModify()) {
        dataSet->Append();
    }
}

void TDBGrid::RowUp() {
    TCustomADODataSet* dataSet = DataSet();
    if (!dataSet) {
        return;
    }
    if (UntouchedNewRow() && !dataSet->HasRecord(dataSet->RecNo() + 1)) {
        dataSet->Cancel();
        return;
    }
    dataSet->Prior();
}

void TDBGrid::EscapeKey() {
    if (editor_ && editor_->HasPendingText()) {
        editor_->Reset();
        CloseCellEditor();
        return;
    }
    CloseCellEditor();
    TCustomADODataSet* dataSet = DataSet();
    if (!readOnly_ && dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert)) {
        RunGuarded([dataSet] { dataSet->Cancel(); });
    }
}

void TDBGrid::DeleteKey() {
    TCustomADODataSet* dataSet = DataSet();
    if (!CanModify() || dataSet->IsEmpty() || !PromptService::current().AskDeleteRecord()) {
        return;
    }
    RunGuarded([dataSet] { dataSet->Delete(); });
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
    if (IsGridKey(*event)) {
        GridKey(event);
        return;
    }
    const KeyIntent intent = ClassifyKey(*event, model_->FieldOf(currentIndex().column()));
    if (intent == KeyIntent::RefusedCharacter && editTriggers() != NoEditTriggers) {
        QApplication::beep();
        event->accept();
        return;
    }
    // Typing into the empty row of a grid with no rows starts its first row in that cell.
    const bool typing = intent == KeyIntent::Modifying && !event->text().isEmpty();
    if (typing && CanModify() && DataSet()->IsEmpty()) {
        RunGuarded([this] { DataSet()->Edit(); });
    }
    QTableView::keyPressEvent(event);
}

// --- the mouse and the focus -------------------------------------------------------------------

void TDBGrid::mousePressEvent(QMouseEvent* event) {
    pressOnCell_ = false;
    if (event->button() != Qt::LeftButton) {
        event->accept();  // only the left button moves the current cell
        return;
    }
    if (editor_ && editor_->HasPendingText()) {
        event->accept();  // its text was just refused: the editor keeps the focus
        return;
    }
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    pressOnCell_ = index.isValid() && index.row() == model_->CurrentRow();
    if (!index.isValid()) {
        ChooseColumnAt(event->position().toPoint().x());
    }
}

// A click below the rows, under a column, makes that column current in the current row.
void TDBGrid::ChooseColumnAt(int x) {
    const int column = columnAt(x);
    const int row =
        currentIndex().isValid() ? currentIndex().row() : (model_->IsEmptyRow(0) ? 0 : -1);
    if (column >= 0 && row >= 0 && row < model_->rowCount()) {
        SetCurrentCell(row, column);
    }
}

void TDBGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool onCurrentRow = index.isValid() && index.row() == model_->CurrentRow();
    if (event->button() == Qt::LeftButton && pressOnCell_ && onCurrentRow) {
        emit CellClick(index.column());
    }
    pressOnCell_ = false;
}

void TDBGrid::LeaveGrid() {
    const bool untouched = UntouchedNewRow();
    CloseCellEditor();  // its text was written as it lost the focus
    if (untouched && !readOnly_) {
        RunGuarded([this] { DataSet()->Cancel(); });
    }
}

// --- sizes -----------------------------------------------------------------------------------

void TDBGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        LayOutColumns();
    }
}

void TDBGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    KeepCurrentRowInSight();
}

void TDBGrid::LayOutColumns() {
    const int rowHeight = fontMetrics().height() + kCellPadding;
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    const QList<TColumn>& columns = model_->ShownColumns();
    for (int i = 0; i < columns.size(); ++i) {
        setColumnHidden(i, !columns[i].Visible);
        setColumnWidth(i, DefaultColumnWidth(i));
    }
}

// A field's display width in digits, and at least the width of the title.
int TDBGrid::DefaultColumnWidth(int column) const {
    const TField* field = model_->FieldOf(column);
    const int cells =
        field ? field->DisplayWidth() * fontMetrics().horizontalAdvance(QLatin1Char('0')) +
                    kCellPadding
              : kWidthWithoutField;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    const QString& title = model_->ShownColumns()[column].Title;
    const int titleWidth = horizontalHeader()->fontMetrics().horizontalAdvance(title) + 2 * margin;
    return std::max(cells, titleWidth);
}
