// The next customer number follows the last stored one; a last number without digits to read
// gives way to the highest stored S-number.
#include <gtest/gtest.h>

#include "customer/logic/CustomerNumber.h"
#include "support/testkit/QtPrinters.h"

TEST(CustomerNumberTest, FollowsTheLastNumber) {
    const std::pair<QString, QString> cases[] = {
        {"S009", "S010"},  {"S099", "S100"},   {"S123", "S124"}, {"S000", "S001"},
        {"S999", "S1000"}, {"S1000", "S1001"}, {"X041", "S042"},  // the letter is not read
    };
    for (const auto& [last, next] : cases) {
        EXPECT_EQ(NextCustomerNumber(last), next) << last.toStdString();
    }
    EXPECT_EQ(NextCustomerNumber(std::nullopt), "S001");  // an empty table starts at S001
}

// `stored` holds every stored number, the last one too. The other numbers are asked for only
// when the last one cannot be read, so a readable last number costs no look at the others.
TEST(CustomerNumberTest, ALastNumberWithoutDigitsGivesWayToTheHighestSNumber) {
    struct Case {
        QString last;
        QStringList stored;
        QString next;
        bool asked;
    };
    const Case cases[] = {
        {"", {"S001", "S002", "S005", ""}, "S006", true},
        {"ABC", {"S001", "S002", "ABC"}, "S003", true},
        {"S", {"S001", "S004", "S"}, "S005", true},
        {"", {"S001", "S007", ""}, "S008", true},
        {"SX12", {"S001", "SX12"}, "S002", true},
        {"S 12", {"S012", "S 12"}, "S013", true},
        {"S-01", {"S999", "S1000", "S-01"}, "S1001", true},
        {"S12345678901234567890", {"S003", "S12345678901234567890"}, "S004", true},
        {"", {"S100", "S99", ""}, "S101", true},  // by value: as text, "S99" comes after "S100"
        // Not S-numbers: another letter, a small s, no digits, too many digits to count.
        {"", {"X041", "s050", "S", "S12345678901234567890", ""}, "S001", true},
        {"", {""}, "S001", true},
        // A last number that can be read still rules alone, also below the highest.
        {"S007", {"S001", "S009", "S007"}, "S008", false},
        {"X041", {"S050", "X041"}, "S042", false},
    };
    for (const Case& c : cases) {
        int asked = 0;
        QString next;
        EXPECT_NO_THROW(next = NextCustomerNumber(c.last, [&] {
                            ++asked;
                            return c.stored;
                        }));
        EXPECT_EQ(next, c.next) << "last " << c.last.toStdString() << " of "
                                << c.stored.join(',').toStdString();
        EXPECT_EQ(asked, c.asked ? 1 : 0) << "last " << c.last.toStdString();
    }
}
