#pragma once
// One column of an open data set, typed after the engine's description of the column. Read
// and written as text: numbers in plain digits, dates in the user's short date format.
//
//   query.FieldByName("cust_no").AsString();          // "S001", or "" with no value
//   query.FieldByName("tax_rate").SetAsString("x");    // throws "'x' is not a valid ..."

#include <QString>

#include "engine/ColumnInfo.h"
#include "engine/Value.h"

class TCustomADODataSet;

class TField {
  public:
    TField(TCustomADODataSet* dataSet, ColumnInfo column, int index)
        : dataSet_(dataSet), column_(std::move(column)), index_(index) {}

    const QString& FieldName() const { return column_.name; }
    FieldKind DataType() const { return column_.kind; }
    int Size() const { return column_.width; }  // characters a text field holds; 0: no limit
    int Index() const { return index_; }
    int DisplayWidth() const;  // characters a grid column shows
    TCustomADODataSet* DataSet() const { return dataSet_; }

    QString AsString() const;
    void SetAsString(const QString& text);

    // Whether a typed character can belong to this field's text (digits for numbers, ...).
    bool IsValidChar(QChar c) const;

    // The text of a value of this field, and the value of a text (throws on bad text).
    QString TextOf(const Value& value) const;
    Value ValueOf(const QString& text) const;

  private:
    TCustomADODataSet* dataSet_;
    ColumnInfo column_;
    int index_;
};
