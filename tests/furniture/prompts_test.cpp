// The two prompt kinds, the deletion confirmation and the standard error box: their texts,
// titles, icons, buttons and the answers a clerk can give.
#include "furniture/Prompts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "furniture/QtTranslations.h"
#include "support/recording_services.h"
#include "support/testkit/QtPrinters.h"
#include "support/testkit/Screens.h"

namespace {

// An input and the text it must become, shared by the tests of the two text functions.
struct TextCase {
    QString input;
    QString expected;
};

TEST(ErrorBoxText, AddsAFullStopWhenTheLastCharacterSortsAfterIt) {
    // The last character is compared by its code with the full stop, U+002E. The digit 2 (U+0032),
    // the question mark (U+003F), letters and Chinese characters come after it and get one; the
    // blank (U+0020), the exclamation mark (U+0021) and the closing bracket (U+0029) come before
    // it and do not. A full stop is not doubled, and an empty text stays empty.
    const std::vector<TextCase> cases = {
        {"Table not found", "Table not found."},
        {"ADOQuery1: Cannot perform this operation on a closed dataset",
         "ADOQuery1: Cannot perform this operation on a closed dataset."},
        {"Done.", "Done."},
        {"Really?", "Really?."},  // '?' sorts after '.'
        {"Stop!", "Stop!"},       // '!' sorts before it
        {"(see above)", "(see above)"},
        {"Value 42", "Value 42."},
        {"trailing blank ", "trailing blank "},
        {"找不到檔案", "找不到檔案."},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(ErrorBoxText(c.input), c.expected) << c.input.toStdString();
    }
}

TEST(ApplicationTitle, IsTheFileNameUpToItsFirstFullStopInLowerCaseAfterTheFirstLetter) {
    // The folder goes first, then everything from the first full stop on, then all but the first
    // letter turns to lower case: C:/Quote/MAIN.EXE gives MAIN.EXE, MAIN, Main. The first letter
    // is kept as it is, so main does not become Main.
    const std::vector<TextCase> cases = {
        {"/opt/quote/Main", "Main"},
        {"C:/Quote/MAIN.EXE", "Main"},
        {"/opt/quote/Brelko", "Brelko"},
        {"/opt/quote/main", "main"},
        {"/opt/quote/Quote.Tool.bin", "Quote"},
        {"/opt/quote/SHELL_TESTS", "Shell_tests"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(ApplicationTitle(c.input), c.expected) << c.input.toStdString();
    }
}

TEST(RecordingPrompts, AnswersFromItsQueueThenWithTheDefaultAndLogsEveryPrompt) {
    auto* prompts = new RecordingPrompts;
    PromptService::install(prompts);
    ASSERT_EQ(&PromptService::current(), prompts);

    // Only prompts that ask something use up an answer. The first question takes false, the
    // information box takes none, the deletion takes true, and the last question finds the queue
    // empty and gets the default.
    prompts->QueueAnswers({false, true});
    prompts->SetDefaultAnswer(false);
    PromptService& shown = PromptService::current();
    EXPECT_FALSE(shown.AskQuestion("您確定要保存這筆記錄嗎？"));
    shown.ShowInformation("保存成功");
    EXPECT_TRUE(shown.AskDeleteRecord());
    EXPECT_FALSE(shown.AskQuestion("您確定要刪除這筆記錄嗎？"));
    shown.ShowError("Table not found");

    // Stops the test if the number is wrong, since the loop below reads five entries by index.
    ASSERT_EQ(prompts->Log().size(), 5);
    const QString programTitle = ApplicationTitle(QCoreApplication::applicationFilePath());
    const Prompt expected[] = {
        {.kind = PromptKind::Question, .text = "您確定要保存這筆記錄嗎？", .title = "信息提示"},
        {.kind = PromptKind::Information, .text = "保存成功", .title = "信息提示"},
        {.kind = PromptKind::DeleteConfirmation, .text = "Delete record?", .title = "Confirm"},
        {.kind = PromptKind::Question, .text = "您確定要刪除這筆記錄嗎？", .title = "信息提示"},
        {.kind = PromptKind::Error, .text = "Table not found.", .title = programTitle},
    };
    for (int i = 0; i < 5; ++i) {
        const Prompt& prompt = prompts->Log().at(i);
        EXPECT_EQ(prompt.kind, expected[i].kind) << i;
        EXPECT_EQ(prompt.text, expected[i].text) << i;
        EXPECT_EQ(prompt.title, expected[i].title) << i;
    }
    // Puts the real message boxes back, so that the recorder does not stay in place for later
    // tests.
    PromptService::install(new PromptService);
    EXPECT_NE(qobject_cast<RecordingPrompts*>(&PromptService::current()), prompts);
}

// What the real message box looked like while it was up.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::WindowModality modality = Qt::NonModal;
    QImage picture;
};

enum class Answer { Ok, Cancel, Escape, CloseBox };

// Answers the next message box that comes up the way a clerk would.
void AnswerNextBox(Answer answer, SeenBox& seen) {
    // Call this before the prompt: the prompt blocks in an event loop of its own, and the timer
    // fires inside that loop. It returns at once and writes to seen later, so seen must live until
    // the box has been answered. The timer has no parent and removes itself after the first box.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The box may not be up yet at this tick; the timer simply tries again 10 ms later.
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        // Stopped before the answer is given, so one call answers one box only. deleteLater() is
        // needed because this code runs inside the timer's own signal.
        poll->stop();
        poll->deleteLater();
        // Everything is read before the switch below, because answering ends the prompt and the
        // box may be gone after that.
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.modality = box->windowModality();
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
        }
        seen.picture = box->grab().toImage();
        switch (answer) {
            case Answer::Ok:
                box->button(QMessageBox::Ok)->click();
                break;
            case Answer::Cancel:
                box->button(QMessageBox::Cancel)->click();
                break;
            case Answer::Escape:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case Answer::CloseBox:
                // Does what the close button in the title bar does, without choosing any button.
                box->close();
                break;
        }
    });
    poll->start(10);
}

// One way of answering and the result the prompt must return for it; used for the question and for
// the deletion.
struct AnswerCase {
    const char* what;
    Answer answer;
    bool expected;
};

TEST(MessageBoxPrompts, AQuestionIsOkOnlyWhenOkIsChosen) {
    PromptService::install(new PromptService);
    const std::vector<AnswerCase> cases = {
        {.what = "OK", .answer = Answer::Ok, .expected = true},
        {.what = "Cancel", .answer = Answer::Cancel, .expected = false},
        {.what = "Esc", .answer = Answer::Escape, .expected = false},
        {.what = "close box", .answer = Answer::CloseBox, .expected = false},
    };
    for (const AnswerCase& c : cases) {
        // A new record for each case, because button texts are appended and would add up over the
        // cases.
        SeenBox seen;
        AnswerNextBox(c.answer, seen);
        // Blocks until the timer has answered, so seen is filled in when the checks below run.
        EXPECT_EQ(PromptService::current().AskQuestion("您確定要保存這筆記錄嗎？"), c.expected)
            << c.what;
        EXPECT_EQ(seen.title, "信息提示");
        EXPECT_EQ(seen.text, "您確定要保存這筆記錄嗎？");
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.buttons.size(), 2);
        EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    }
}

// Qt names the buttons; its own Traditional Chinese translations give the names a clerk reads.
TEST(MessageBoxPrompts, ButtonsCarryQtsTraditionalChineseTexts) {
    // Looks at the translations themselves first, so a missing one shows up here and not only as a
    // wrong button text further down.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), "確定");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "取消");
    PromptService::install(new PromptService);
    SeenBox question;
    AnswerNextBox(Answer::Cancel, question);
    PromptService::current().AskQuestion("您確定要保存這筆記錄嗎？");
    EXPECT_EQ(question.buttons, QStringList({"確定", "取消"}));
    testkit::SaveScreenshot(question.picture, "prompt_question.png");

    SeenBox information;
    AnswerNextBox(Answer::Ok, information);
    PromptService::current().ShowInformation("保存成功");
    EXPECT_EQ(information.buttons, QStringList({"確定"}));
    testkit::SaveScreenshot(information.picture, "prompt_information.png");
}

TEST(QtTranslations, ALocaleQtHasNoTranslationsForLeavesQtsTextsAsTheyAre) {
    EXPECT_FALSE(InstallQtTranslations(*QCoreApplication::instance(), "xx_XX"));
    // The failed call must also leave the Chinese texts loaded earlier in use.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), "確定");
}

TEST(MessageBoxPrompts, TheDeletionConfirmationAsksOkOrCancel) {
    PromptService::install(new PromptService);
    for (const AnswerCase& c : {AnswerCase{.what = "OK", .answer = Answer::Ok, .expected = true},
                                AnswerCase{"Esc", Answer::Escape, false}}) {
        SeenBox seen;
        AnswerNextBox(c.answer, seen);
        EXPECT_EQ(PromptService::current().AskDeleteRecord(), c.expected) << c.what;
        EXPECT_EQ(seen.text, "Delete record?");
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.buttons.size(), 2);
    }
}

TEST(MessageBoxPrompts, InformationAndErrorBoxesHaveOneOkButton) {
    PromptService::install(new PromptService);
    SeenBox information;
    // Esc works here although there is no Cancel button: Qt lets a message box with a single
    // button be closed with it.
    AnswerNextBox(Answer::Escape, information);
    PromptService::current().ShowInformation("保存成功");
    EXPECT_EQ(information.title, "信息提示");
    EXPECT_EQ(information.text, "保存成功");
    EXPECT_EQ(information.icon, QMessageBox::Information);
    EXPECT_EQ(information.buttons.size(), 1);
    EXPECT_EQ(information.modality, Qt::ApplicationModal);

    SeenBox error;
    AnswerNextBox(Answer::Ok, error);
    PromptService::current().ShowError("ADOConnection1: unable to open database file");
    // The title comes from the running program's file name, unlike the fixed title of the other
    // boxes, so renaming the test program breaks the literal check on the next line.
    EXPECT_EQ(error.title, ApplicationTitle(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(error.title, "furniture_tests");  // the program file is furniture_tests
    // The message passes through the same rule as ErrorBoxText: it ends in a letter, so a full
    // stop is added.
    EXPECT_EQ(error.text, "ADOConnection1: unable to open database file.");
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttons.size(), 1);
}

}  // namespace
