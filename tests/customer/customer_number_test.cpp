// The next customer number follows the last stored one.
#include <gtest/gtest.h>

#include "customer/logic/CustomerNumber.h"
#include "data/engine/DatabaseError.h"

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

TEST(CustomerNumberTest, CharactersThatAreNoNumberAreRefused) {
    const std::pair<QString, QString> cases[] = {
        {"S", "''"},       {"SX12", "'X12'"}, {"", "''"},
        {"S 12", "' 12'"}, {"S-01", "'-01'"}, {"S12345678901234567890", "'12345678901234567890'"},
    };
    for (const auto& [last, shown] : cases) {
        try {
            NextCustomerNumber(last);
            ADD_FAILURE() << "accepted " << last.toStdString();
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(), shown + " is not a valid integer value");
        }
    }
}
