#pragma once
// One quotation as it is printed or exported: its header, its customer and its lines in serial
// order, read through the program's own queries (so the same on the file and on the server),
// with the figures a quotation shows worked out exactly (Money.h).

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "engine/Value.h"
#include "output/Money.h"

class TADOConnection;
class TCustomADODataSet;

// One row of a data set by column name, names matched without regard to case.
class RowValues {
  public:
    void set(const QString& name, const Value& value) { byName_.insert(name.toLower(), value); }
    Value value(const QString& name) const { return byName_.value(name.toLower()); }
    QString text(const QString& name) const { return ValueToText(value(name)); }

  private:
    QHash<QString, Value> byName_;
};

RowValues RowAt(const TCustomADODataSet& dataSet, int position);

struct QuotationTotals {
    QString sum;    // of the lines' totals as stored
    QString tax;    // the rate times the sum when taxable; "0" (or "0.00") when exempt
    QString total;  // the rounded sum and the rounded tax together
};

struct QuotationSheet {
    RowValues header;    // the Quomaster row
    RowValues customer;  // its customer's row; empty when the customer is gone
    std::vector<RowValues> lines;

    QuotationTotals Totals() const;
};

// The quotation stored under that customer and number; nothing when there is none. Throws
// EDatabaseError when the database refuses.
std::optional<QuotationSheet> ReadQuotation(TADOConnection& connection, const QString& customer,
                                            const QString& number);

// The tax type that is charged tax; any other is exempt.
inline const QString kTaxable = QStringLiteral("應稅");
