// The figures a quotation prints: exact sums of stored reals, the tax, rounding half up to the
// currency's minor units.
#include "output/Money.h"

#include <gtest/gtest.h>

TEST(MoneyTest, StoredValuesAreReadAsTheirDecimals) {
    // Rounded(6) always prints six decimals, so the expected texts show exactly which millionths
    // were kept: 0.1 + 0.2 must come back as 0.300000.
    const std::pair<Value, QString> cases[] = {
        {Value(0.8), "0.800000"},
        {Value(std::int64_t{1750}), "1750.000000"},
        {Value(QStringLiteral(" 12.5 ")), "12.500000"},
        {Value(1.5e-7), "0.000000"},  // below a millionth
        {Value(-0.05), "-0.050000"},
        {Value(0.1 + 0.2), "0.300000"},  // 0.30000000000000004 as stored
    };
    for (const auto& [value, expected] : cases) {
        const std::optional<Amount> amount = Amount::Of(value);
        // Stops here on an empty result, since the next line dereferences the optional.
        ASSERT_TRUE(amount) << ValueToText(value).toStdString();
        EXPECT_EQ(amount->Rounded(6), expected) << ValueToText(value).toStdString();
    }
    // A null, a word and a lone point give no amount at all, rather than zero.
    EXPECT_FALSE(Amount::Of(Value()));
    EXPECT_FALSE(Amount::Of(Value(QStringLiteral("twelve"))));
    EXPECT_FALSE(Amount::Of(Value(QStringLiteral("."))));
}

TEST(MoneyTest, SumTaxAndTotalRoundHalfUpToTheCurrency) {
    struct Case {
        std::vector<double> totals;
        double rate;
        const char* currency;
        const char* sum;
        const char* tax;
    };
    const Case cases[] = {
        {{1750, 1200}, 0.05, "NTD", "2950", "148"},  // 147.5 goes up
        {{1600}, 0.05, "NTD", "1600", "80"},
        {{1500, 500}, 0.13, "RMB", "2000.00", "260.00"},
        {{0.1, 0.2}, 0.05, "USD", "0.30", "0.02"},  // 0.015 goes up, not down as a float
        {{10.005}, 0.0, "USD", "10.01", "0.00"},    // 10.004999... as a float
        {{333.33, 333.33, 333.34}, 0.05, "EUR", "1000.00", "50.00"},
        {{99.5}, 0.05, "JPY", "100", "5"},  // 99.5 and 4.975
        {{2.675}, 0.0, "USD", "2.68", "0.00"},
    };
    // Sum and tax stay exact until they are compared; only Rounded drops digits. For 0.1 and 0.2
    // the sum is 0.3 and the tax 0.3 x 0.05 = 0.015, which prints as 0.02.
    for (const Case& c : cases) {
        // A default Amount is the zero that the sum starts from.
        Amount sum;
        for (double total : c.totals) {
            sum = sum + *Amount::Of(Value(total));
        }
        // The expected texts need no decimals for NTD and JPY, and two for RMB, USD and EUR.
        const int decimals = DecimalsOf(QString::fromLatin1(c.currency));
        const Amount tax = sum.Times(*Amount::Of(Value(c.rate)));
        EXPECT_EQ(sum.Rounded(decimals), c.sum) << c.currency << " " << c.sum;
        EXPECT_EQ(tax.Rounded(decimals), c.tax) << c.currency << " " << c.sum;
    }
}

TEST(MoneyTest, NegativeAmountsRoundAwayFromZero) {
    // A half moves away from zero on the negative side too: -2.5 gives -3, not -2.
    EXPECT_EQ(Amount::Of(Value(-2.5))->Rounded(0), "-3");
    // A negative amount that rounds to nothing prints without a minus sign.
    EXPECT_EQ(Amount::Of(Value(-0.004))->Rounded(2), "0.00");
}
