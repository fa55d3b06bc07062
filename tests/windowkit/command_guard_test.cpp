// Commands run inside the guard: an error ends the command at the failing step and is shown in
// the standard error box; the program goes on.
#include <gtest/gtest.h>

#include <QAction>
#include <stdexcept>

#include "support/installed_services.h"
#include "support/testkit/QtPrinters.h"
#include "windowkit/CommandGuard.h"

namespace {

class CommandGuardTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so no test sees prompts logged by another.
    InstalledPrompts prompts_;
};

TEST_F(CommandGuardTest, AnErrorEndsTheCommandAtTheFailingStepAndIsShown) {
    QStringList steps;
    RunGuarded([&] {
        steps << "post";
        throw EDatabaseError("ADOQuery1: Cannot perform this operation on a closed dataset");
        steps << "notice";  // never reached
    });
    EXPECT_EQ(steps, QStringList{"post"});
    // ASSERT stops the test here, because at(0) below must not be called on an empty log.
    ASSERT_EQ(prompts_.log->Log().size(), 1);
    EXPECT_EQ(prompts_.log->Log().at(0).kind, PromptKind::Error);
    // The box closes the message with a full stop that the thrown text lacks.
    EXPECT_EQ(prompts_.log->Log().at(0).text,
              "ADOQuery1: Cannot perform this operation on a closed dataset.");
}

TEST_F(CommandGuardTest, OtherStandardErrorsAreShownTheSameWay) {
    RunGuarded([] { throw std::runtime_error("conversion failed"); });
    EXPECT_EQ(prompts_.log->Texts(), QStringList{"conversion failed."});
}

TEST_F(CommandGuardTest, ACommandThatSucceedsShowsNothing) {
    int runs = 0;
    RunGuarded([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(prompts_.log->Log().isEmpty());
}

// An exception must not leave a slot and pass through Qt's signal code, so the guard has to catch
// it inside the connection.
TEST_F(CommandGuardTest, AGuardedConnectionKeepsTheEventLoopSafe) {
    QAction item;
    int runs = 0;
    ConnectGuarded(&item, &QAction::triggered, &item, [&] {
        ++runs;
        throw EDatabaseError("Table not found");
    });
    item.trigger();
    // The second trigger shows that the connection outlives the first error: two runs, two boxes.
    item.trigger();
    EXPECT_EQ(runs, 2);
    // The outer parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(prompts_.log->Texts(), (QStringList{"Table not found.", "Table not found."}));
}

}  // namespace
