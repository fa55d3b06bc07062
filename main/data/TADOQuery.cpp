/*
 * Each edit of the SQL lines, even clearing an empty list, closes the query.
 */
#include "data/TADOQuery.h"

void TStrings::Clear() {
    lines_.clear();
    changed_();
}

void TStrings::Add(const QString& line) {
    lines_ << line;
    changed_();
}

TADOQuery::TADOQuery(QObject* parent) : TCustomADODataSet(parent), sql_([this] { Close(); }) {
    SetCursorType(TCursorType::ctStatic);
}
