// The [output] settings as a firm writes them by hand: a letterhead with commas and semicolons
// is taken whole, a value QSettings quoted is unquoted, and nothing set means the defaults.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "output/OutputSettings.h"

TEST(OutputSettingsTest, AHandWrittenFileIsTakenAsWritten) {
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    EXPECT_FALSE(ReadOutputSettings().toolbar) << "no file: the buttons stay as they were";
    EXPECT_EQ(ReadOutputSettings().paper.id(), QPageSize::A4);
    QFile file(folder.filePath("SampleQuotation.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[database]\n"
        "timeout=5\n"
        "[output]\n"
        "toolbar = true\n"
        "firm_name=\"Lee, Wang \\\"and\\\" Sons\"\n"
        "firm_address=新北市三重區重新路五段88號, 5樓; 後門\n"
        "firm_phone=02-2999-8877, 02-2999-8878\n"
        "paper=letter\n");
    file.close();
    const OutputSettings settings = ReadOutputSettings();
    EXPECT_TRUE(settings.toolbar);
    EXPECT_EQ(settings.letterhead.firmName, "Lee, Wang \"and\" Sons");
    EXPECT_EQ(settings.letterhead.firmAddress, "新北市三重區重新路五段88號, 5樓; 後門");
    EXPECT_EQ(settings.letterhead.firmPhone, "02-2999-8877, 02-2999-8878");
    EXPECT_EQ(settings.letterhead.logoFile, "");
    EXPECT_EQ(settings.paper.id(), QPageSize::Letter);
}
