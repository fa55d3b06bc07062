#include "controls/GridModel.h"

#include "data/TCustomADODataSet.h"

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::SetDataSource(TDataSource* source) {
    link_.SetDataSource(source);
    Rebuild();
}

void GridModel::SetColumns(const QList<TColumn>& columns) {
    definitions_ = columns;
    Rebuild();
}

void GridModel::SetEditable(bool on) {
    if (editable_ != on) {
        editable_ = on;
        emit RowsAboutToChange();
        RefreshRows();
        emit RowsChanged();
    }
}

void GridModel::SetTitleColor(const QColor& color) {
    titleColor_ = color;
    if (!shown_.isEmpty()) {
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(shown_.size()) - 1);
    }
}

TCustomADODataSet* GridModel::DataSet() const {
    return link_.Active() ? link_.DataSet() : nullptr;
}

int GridModel::CurrentRow() const {
    const TCustomADODataSet* dataSet = DataSet();
    return dataSet ? dataSet->RecNo() : -1;
}

TField* GridModel::FieldOf(int column) const {
    TCustomADODataSet* dataSet = DataSet();
    if (!dataSet || column < 0 || column >= static_cast<int>(fieldIndexes_.size())) {
        return nullptr;
    }
    const int index = fieldIndexes_[column];
    return index >= 0 && index < dataSet->FieldCount() ? &dataSet->Fields(index) : nullptr;
}

// --- following the data set ----------------------------------------------------------------

void GridModel::OnDataEvent(TDataEvent event, TField* field) {
    switch (event) {
        case TDataEvent::ActiveChange:
            emit RowsAboutToChange();
            Rebuild();
            emit RowsChanged();
            break;
        case TDataEvent::DataSetChange:
            emit RowsAboutToChange();
            RefreshRows();
            emit RowsChanged();
            break;
        case TDataEvent::DataSetScroll:
            emit RowsAboutToChange();
            ShowArrivedRows();  // a move may have read rows on, up to the new current one
            MarkCurrentRow();
            emit RowsChanged();
            break;
        case TDataEvent::RecordChange:
            if (const int row = CurrentRow(); row >= 0 && row < rows_ && !shown_.isEmpty()) {
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            }
            Q_UNUSED(field);
            break;
        case TDataEvent::StateChange:
            MarkCurrentRow();
            break;
        case TDataEvent::RowsArrived:
            ShowArrivedRows();
            break;
        default:
            break;
    }
}

// Opened, closed or given other columns: the columns are made anew.
void GridModel::Rebuild() {
    beginResetModel();
    TCustomADODataSet* dataSet = DataSet();
    shown_ = definitions_;
    if (shown_.isEmpty() && dataSet) {
        for (int i = 0; i < dataSet->FieldCount(); ++i) {
            const QString& name = dataSet->Fields(i).FieldName();
            shown_.append(TColumn{name, name, true, Qt::AlignLeft | Qt::AlignVCenter});
        }
    }
    fieldIndexes_.clear();
    for (const TColumn& column : shown_) {
        const TField* field = dataSet ? dataSet->FindField(column.FieldName) : nullptr;
        fieldIndexes_.push_back(field ? field->Index() : -1);
    }
    rows_ = ShownRowCount();
    markedRow_ = CurrentRow();
    newRowShown_ = dataSet && dataSet->Appending();
    endResetModel();
}

// Rows came or went somewhere (post, cancel, insert, delete, a new filter): the view is told of
// the new number of rows and repaints what it shows; nothing is read until it paints.
void GridModel::RefreshRows() {
    ShowArrivedRows();
    if (const int count = ShownRowCount(); count < rows_) {
        beginRemoveRows({}, count, rows_ - 1);
        rows_ = count;
        endRemoveRows();
    }
    if (rows_ > 0 && !shown_.isEmpty()) {
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    }
    MarkCurrentRow();
}

// More rows of the fetch were read: only the new rows are told of, so the view paints nothing
// anew unless they come into sight. They come at the end, or, while a new row is being appended
// after the last, above it: the new row stays the view's current one.
void GridModel::ShowArrivedRows() {
    const TCustomADODataSet* dataSet = DataSet();
    const bool appending = dataSet && dataSet->Appending();
    const int count = ShownRowCount();
    if (count > rows_) {
        const bool aboveNewRow = appending && newRowShown_ && rows_ > 0;
        const int first = aboveNewRow ? rows_ - 1 : rows_;
        beginInsertRows({}, first, first + count - rows_ - 1);
        rows_ = count;
        endInsertRows();
        if (aboveNewRow) {
            MarkCurrentRow();
            emit RowsCameAbove();
        }
    }
    newRowShown_ = appending;
}

void GridModel::MarkCurrentRow() {
    const int previous = markedRow_;
    markedRow_ = CurrentRow();
    for (const int row : {previous, markedRow_}) {
        if (row >= 0 && row < rows_) {
            emit headerDataChanged(Qt::Vertical, row, row);
        }
    }
}

// An editable grid over an open data set with no rows shows one empty row, so that the clerk
// can choose the cell to type the first row into, as in a grid that has rows.
int GridModel::ShownRowCount() const {
    const TCustomADODataSet* dataSet = DataSet();
    if (!dataSet) {
        return 0;
    }
    const int count = dataSet->RecordsRead();
    return count == 0 && editable_ && dataSet->CanModify() ? 1 : count;
}

// --- what the view reads ---------------------------------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const TField* field = FieldOf(index.column());
    if (!field || index.row() >= field->DataSet()->RecordsRead()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return field->DataSet()->DisplayText(index.row(), field->Index());
        case Qt::TextAlignmentRole: {
            const bool number =
                field->DataType() == FieldKind::Integer || field->DataType() == FieldKind::Float;
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (number ? Qt::AlignRight : Qt::AlignLeft));
        }
        default:
            return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (role != IndicatorRole || section != CurrentRow()) {
            return {};
        }
        const TDataSetState state = DataSet()->State();
        return state == dsInsert ? IndicatorInserting
               : state == dsEdit ? IndicatorEditing
                                 : IndicatorBrowsing;
    }
    if (section < 0 || section >= shown_.size()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return shown_[section].Title;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(shown_[section].TitleAlignment);
        case Qt::ForegroundRole:
            return titleColor_.isValid() ? QVariant(titleColor_) : QVariant();
        default:
            return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const TField* field = FieldOf(index.column());
    if (editable_ && field && field->DataSet()->CanModify()) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}
