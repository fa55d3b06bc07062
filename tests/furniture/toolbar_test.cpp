// The record toolbar ToolBar1: its items, where they stand, their glyphs and their states.
#include <gtest/gtest.h>

#include <QToolButton>
#include <QVBoxLayout>

#include "furniture/Prompts.h"
#include "furniture/RecordToolBar.h"
#include "support/recording_services.h"
#include "testkit/QtPrinters.h"
#include "testkit/Screens.h"

namespace {

constexpr int kSeparator = -1;

struct ItemCase {
    const char* name;
    int left;
    int glyph;  // index into ImageList1, or kSeparator
    bool enabled;
};

const std::vector<ItemCase> kItems = {
    {"BtnNew", 0, 0, true},
    {"ToolButton7", 23, kSeparator, true},
    {"BtnEdit", 31, 1, true},
    {"BtnDel", 54, 2, true},
    {"ToolButton9", 77, kSeparator, true},
    {"BtnUndo", 85, 3, false},
    {"BtnSave", 108, 4, false},
    {"ToolButton1", 131, kSeparator, true},
    {"BtnTop", 139, 5, true},
    {"BtnBack", 162, 6, true},
    {"BtnNext", 185, 7, true},
    {"BtnEnd", 208, 8, true},
    {"ToolButton5", 231, kSeparator, true},
    {"BtnPrint", 239, 9, true},
    {"BtnExcel", 262, 10, true},
    {"ToolButton4", 285, kSeparator, true},
    {"BtnExit", 293, 11, true},
};

// A window as the customer window holds the bar: across the top of its client area.
class RecordToolBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testkit::UseProgramLook();
        auto* layout = new QVBoxLayout(&window_);
        layout->setContentsMargins(0, 0, 0, 0);
        bar_ = CreateRecordToolBar(&window_);
        layout->addWidget(bar_);
        layout->addStretch();
        window_.resize(542, 404);
        window_.show();
    }

    QWidget window_;
    TToolBar* bar_ = nullptr;
};

bool SameImage(const QPixmap& a, const QPixmap& b) {
    return a.toImage().convertToFormat(QImage::Format_ARGB32) ==
           b.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(RecordToolBarTest, HoldsItsSeventeenItemsAtTheirLeftsInOrder) {
    EXPECT_EQ(bar_->objectName(), "ToolBar1");
    EXPECT_EQ(bar_->height(), 29);
    EXPECT_EQ(bar_->width(), 542);
    const QList<QWidget*> items = bar_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(items.size(), static_cast<qsizetype>(kItems.size()));
    for (size_t i = 0; i < kItems.size(); ++i) {
        const ItemCase& expected = kItems[i];
        QWidget* item = items.at(static_cast<qsizetype>(i));
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(item->objectName(), expected.name);
        EXPECT_EQ(item->x(), expected.left);
        EXPECT_EQ(item->height(), 22);
        auto* button = qobject_cast<QToolButton*>(item);
        if (expected.glyph == kSeparator) {
            EXPECT_EQ(button, nullptr);
            EXPECT_EQ(item->width(), 8);
            continue;
        }
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(bar_->Button(expected.name), button);
        EXPECT_EQ(button->width(), 23);
        EXPECT_EQ(button->isEnabled(), expected.enabled);
        EXPECT_TRUE(button->autoRaise()) << "flat: a border only under the mouse";
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_TRUE(button->toolTip().isEmpty());
        EXPECT_TRUE(
            SameImage(button->icon().pixmap(16, 16), glyphs::ImageList1Glyph(expected.glyph)));
    }
}

TEST_F(RecordToolBarTest, ADisabledButtonShowsItsGlyphGreyed) {
    QToolButton* save = bar_->Button("BtnSave");
    const QImage normal = save->icon().pixmap(16, 16, QIcon::Normal).toImage();
    const QImage greyed = save->icon().pixmap(16, 16, QIcon::Disabled).toImage();
    ASSERT_EQ(greyed.size(), QSize(16, 16));
    int colouredNormal = 0;
    int colouredGreyed = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QColor a = normal.pixelColor(x, y);
            const QColor b = greyed.pixelColor(x, y);
            colouredNormal += a.alpha() > 0 && a.saturation() > 40;
            colouredGreyed += b.alpha() > 0 && b.saturation() > 40;
        }
    }
    EXPECT_GT(colouredNormal, 20) << "the olive diskette";
    EXPECT_EQ(colouredGreyed, 0);
}

TEST_F(RecordToolBarTest, ButtonsWithoutACommandCanBeClickedAndDoNothing) {
    auto* prompts = new RecordingPrompts;
    PromptService::install(prompts);
    int clicks = 0;
    for (const char* name : {"BtnPrint", "BtnExcel"}) {
        QObject::connect(bar_->Button(name), &QToolButton::clicked, [&] { ++clicks; });
        bar_->Button(name)->click();
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(prompts->Log().isEmpty());
    EXPECT_TRUE(window_.isVisible());
    PromptService::install(new PromptService);
}

TEST_F(RecordToolBarTest, Screenshot) {
    const QImage strip = window_.grab(QRect(0, 0, 330, 29)).toImage();
    testkit::SaveScreenshot(strip, "record_toolbar_4x.png", 4);
}

}  // namespace
