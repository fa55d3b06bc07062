#pragma once
// Amounts held exactly, for the figures a quotation prints: a stored real number is read from
// its decimal spelling (0.8 is eight tenths, never 0.8000000000000000444), sums and the tax are
// worked in whole millionths, and a figure is rounded half up (away from zero) to the minor
// units of its currency only when it is printed. No figure goes through a float's printing.
//
//   Amount sum = Amount::Of(1750.0) + Amount::Of(1200.0);       // 2950
//   Amount tax = sum.Times(*Amount::Of(0.05));                   // 147.5
//   tax.Rounded(DecimalsOf("NTD"))                               // "148"

#include <QString>
#include <cstdint>
#include <optional>

#include "engine/Value.h"

class Amount {
  public:
    Amount() = default;
    // The value's amount: a whole or real number, or a text that spells a decimal number;
    // nothing for no value or any other text.
    static std::optional<Amount> Of(const Value& value);
    static std::optional<Amount> Parse(const QString& text);

    Amount operator+(Amount other) const { return Amount(millionths_ + other.millionths_); }
    // The product, rounded half up to whole millionths.
    Amount Times(Amount factor) const;
    // Rounded half up to `decimals` places and spelled with exactly that many: "148", "147.50".
    QString Rounded(int decimals) const;
    // The amount rounded half up to `decimals` places, as an amount.
    Amount RoundedTo(int decimals) const;

    auto operator<=>(const Amount&) const = default;

  private:
    explicit Amount(std::int64_t millionths) : millionths_(millionths) {}
    std::int64_t millionths_ = 0;
};

// The places of a currency's minor unit: none for NTD and JPY, two for every other.
int DecimalsOf(const QString& currency);
