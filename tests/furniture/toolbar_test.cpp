// The record toolbar ToolBar1: its items, where they stand, their glyphs and their states.
#include <gtest/gtest.h>

#include <QToolButton>
#include <QVBoxLayout>

#include "furniture/RecordToolBar.h"
#include "support/installed_services.h"
#include "support/testkit/QtPrinters.h"
#include "support/testkit/Screens.h"

namespace {

// Negative, so it cannot be mistaken for a glyph index, which starts at 0.
constexpr int kSeparator = -1;

// What the bar must hold at one place. Buttons are enabled unless the row says otherwise.
struct ItemCase {
    const char* name;
    int left;
    int glyph;  // index into ImageList1, or kSeparator
    bool enabled = true;
};

// Each left is the one before plus that item's width, 23 for a button and 8 for a separator: 0,
// 23, 31, 54, 77, 85. Inserting or widening an item therefore moves every row after it. The rows
// must also stay in the order in which the bar creates its items.
const std::vector<ItemCase> kItems = {
    {.name = "BtnNew", .left = 0, .glyph = 0},
    {.name = "ToolButton7", .left = 23, .glyph = kSeparator},
    {.name = "BtnEdit", .left = 31, .glyph = 1},
    {.name = "BtnDel", .left = 54, .glyph = 2},
    {.name = "ToolButton9", .left = 77, .glyph = kSeparator},
    {.name = "BtnUndo", .left = 85, .glyph = 3, .enabled = false},
    {.name = "BtnSave", .left = 108, .glyph = 4, .enabled = false},
    {.name = "ToolButton1", .left = 131, .glyph = kSeparator},
    {.name = "BtnTop", .left = 139, .glyph = 5},
    {.name = "BtnBack", .left = 162, .glyph = 6},
    {.name = "BtnNext", .left = 185, .glyph = 7},
    {.name = "BtnEnd", .left = 208, .glyph = 8},
    {.name = "ToolButton5", .left = 231, .glyph = kSeparator},
    {.name = "BtnPrint", .left = 239, .glyph = 9},
    {.name = "BtnExcel", .left = 262, .glyph = 10},
    {.name = "ToolButton4", .left = 285, .glyph = kSeparator},
    {.name = "BtnExit", .left = 293, .glyph = 11},
};

// A window as the customer window holds the bar: across the top of its client area.
class RecordToolBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window_);
        // Without margins the bar starts at the window's left edge and gets its full width of 542;
        // the stretch below takes the spare height, so the bar keeps its 29.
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

TEST_F(RecordToolBarTest, HoldsItsSeventeenItemsAtTheirLeftsInOrder) {
    EXPECT_EQ(bar_->objectName(), "ToolBar1");
    EXPECT_EQ(bar_->height(), 29);
    EXPECT_EQ(bar_->width(), 542);
    // Direct children only, so that parts inside an item are not counted. Qt lists them in the
    // order they were added, which is what lets the loop compare by index.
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
        // A separator is some other widget, so the cast gives null. The checks for buttons are
        // skipped, as they would go through that null pointer.
        if (expected.glyph == kSeparator) {
            EXPECT_EQ(button, nullptr);
            EXPECT_EQ(item->width(), 8);
            continue;
        }
        ASSERT_NE(button, nullptr);
        // Looking a button up by name must lead to the very widget that stands at this place.
        EXPECT_EQ(bar_->Button(expected.name), button);
        EXPECT_EQ(button->width(), 23);
        EXPECT_EQ(button->isEnabled(), expected.enabled);
        EXPECT_TRUE(button->autoRaise()) << "flat: a border only under the mouse";
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_TRUE(button->toolTip().isEmpty());
        // Compares the pixels, so a button with the wrong glyph fails even if the size is right.
        EXPECT_TRUE(testkit::SameImage(button->icon().pixmap(16, 16),
                                       glyphs::ImageList1Glyph(expected.glyph)));
    }
}

TEST_F(RecordToolBarTest, ADisabledButtonShowsItsGlyphGreyed) {
    QToolButton* save = bar_->Button("BtnSave");
    const QImage normal = save->icon().pixmap(16, 16, QIcon::Normal).toImage();
    const QImage greyed = save->icon().pixmap(16, 16, QIcon::Disabled).toImage();
    ASSERT_EQ(greyed.size(), QSize(16, 16));
    // Counts visible pixels with a clear colour, before and after greying. A pure grey has
    // saturation 0, so the limit of 40 lets slightly tinted greys pass as uncoloured. The first
    // count shows that there was colour to lose.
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
    // In place before the clicks, so that a prompt raised by either button would be recorded and
    // not block the test.
    InstalledPrompts prompts;
    int clicks = 0;
    for (const char* name : {"BtnPrint", "BtnExcel"}) {
        // The test's own counter shows that the click really arrived; otherwise an empty log could
        // also mean a dead button.
        QObject::connect(bar_->Button(name), &QToolButton::clicked, [&] { ++clicks; });
        bar_->Button(name)->click();
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(prompts.log->Log().isEmpty());
    EXPECT_TRUE(window_.isVisible());
}

TEST_F(RecordToolBarTest, Screenshot) {
    // The last button ends at 293 + 23 = 316, so a strip 330 wide and as high as the bar shows
    // every item.
    const QImage strip = window_.grab(QRect(0, 0, 330, 29)).toImage();
    testkit::SaveScreenshot(strip, "record_toolbar_4x.png", 4);
}

}  // namespace
