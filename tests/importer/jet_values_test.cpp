// Stored values of the old engine and what the new file receives for them.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>

#include "importer/JetValues.h"

using jetimport::JetDateText;

namespace {

struct DateCase {
    double stored;
    const char* expected;  // nullptr: refused
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << std::setprecision(17) << c.stored << " -> " << (c.expected ? c.expected : "refused");
}

class JetDateTextTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(JetDateTextTest, GivesIsoTextFromStoredDays) {
    const DateCase& c = GetParam();
    const std::optional<QString> text = JetDateText(c.stored);
    if (c.expected == nullptr) {
        EXPECT_FALSE(text.has_value()) << text.value_or(QString()).toStdString();
    } else {
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->toStdString(), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    JetDates, JetDateTextTest,
    ::testing::Values(
        DateCase{0, "1899-12-30"}, DateCase{1, "1899-12-31"}, DateCase{2, "1900-01-01"},
        // The engine has no 1900 leap day: day 60 is the 28th of February.
        DateCase{60, "1900-02-28"}, DateCase{61, "1900-03-01"},
        // The library's text gives "01/25/89" for this one and "01/01/00" for 2000.
        DateCase{32533, "1989-01-25"}, DateCase{36526, "2000-01-01"},
        DateCase{0.5, "1899-12-30 12:00:00"},
        // Before 1899-12-30 the whole part counts back, the fraction still runs forward.
        DateCase{-1.25, "1899-12-29 06:00:00"}, DateCase{-0.5, "1899-12-30 12:00:00"},
        DateCase{-36522, "1800-01-01"}, DateCase{1.0 / 3, "1899-12-30 08:00:00"},
        DateCase{43831 + 45296.0 / 86400, "2020-01-01 12:34:56"},
        // Half a millisecond before midnight rounds into the next day.
        DateCase{43831.999999995, "2020-01-02"}, DateCase{-657434, "0100-01-01"},
        DateCase{2958465 + 86399.0 / 86400, "9999-12-31 23:59:59"}, DateCase{-657435, nullptr},
        DateCase{2958466, nullptr}, DateCase{2958465.999999, nullptr},
        DateCase{std::numeric_limits<double>::quiet_NaN(), nullptr}));

TEST(JetNumbersTest, SingleKeepsTheTypedDecimal) {
    EXPECT_EQ(jetimport::JetSingleAsDouble(0.1f), 0.1);
    EXPECT_EQ(jetimport::JetSingleAsDouble(3.14159f), 3.14159);
    EXPECT_EQ(jetimport::JetSingleAsDouble(-2.5e-7f), -2.5e-7);
    EXPECT_EQ(jetimport::JetSingleAsDouble(16777216.0f), 16777216.0);
}

TEST(JetNumbersTest, MoneyCountsTenThousandths) {
    EXPECT_EQ(jetimport::JetMoneyAsDouble(123450000), 12345.0);
    EXPECT_EQ(jetimport::JetMoneyAsDouble(-5), -0.0005);
    EXPECT_EQ(jetimport::JetMoneyAsDouble(500), 0.05);
}

}  // namespace
