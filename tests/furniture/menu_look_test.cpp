// The side-bar menu look: item measurement, the bar, the selection and which menus it draws.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "furniture/BarMenuStyle.h"
#include "furniture/Glyphs.h"
#include "furniture/MenuLook.h"
#include "support/testkit/QtPrinters.h"
#include "support/testkit/Screens.h"

namespace {

// One row of the table: the bar caption, the measured parts of an item and the size they must
// give. An empty caption means a menu without the side bar.
struct MeasureCase {
    const char* what;
    QString caption;
    MenuItemContent item;
    QSize expected;
};

TEST(MeasureMenuItem, SeparatorsAreFourPixelsAndItemsFollowTheirTextAndGlyph) {
    TXPBarMenuSettings noBar;
    noBar.BarCaption.clear();
    // The side bar adds 24 to the width. A text of 60 then gives 24 + 24 + 5 + 60 + 16 = 129, and
    // a text of 30 gives 99 whether the glyph is 16 or 12 wide. The height is the larger of the
    // text's height plus three quarters and the glyph's height plus 4: text 8 gives 14, glyph 16
    // gives 20, so 20 wins.
    const std::vector<MeasureCase> cases = {
        {.what = "separator",
         .caption = "QZ",
         .item = {.separator = true, .text = {0, 13}, .glyph = {}},
         .expected = {48, 4}},
        {.what = "separator without a bar",
         .caption = "",
         .item = {.separator = true, .text = {0, 13}, .glyph = {}},
         .expected = {24, 4}},
        // 13 + 13 * 3/4, rounded up
        {.what = "text 13 high",
         .caption = "QZ",
         .item = {.text = {60, 13}, .glyph = {}},
         .expected = {24 + 24 + 5 + 60 + 16, 23}},
        {.what = "text without a bar",
         .caption = "",
         .item = {.text = {60, 13}, .glyph = {}},
         .expected = {24 + 5 + 60 + 16, 23}},
        {.what = "text 16 high",
         .caption = "QZ",
         .item = {.text = {60, 16}, .glyph = {}},
         .expected = {24 + 24 + 5 + 60 + 16, 28}},
        {.what = "a glyph taller than the text",
         .caption = "QZ",
         .item = {.text = {30, 8}, .glyph = {16, 16}},
         .expected = {99, 20}},
        {.what = "a short glyph",
         .caption = "QZ",
         .item = {.text = {30, 13}, .glyph = {12, 7}},
         .expected = {99, 23}},
        {.what = "a shortcut",
         .caption = "QZ",
         .item = {.text = {30, 13}, .glyph = {}, .shortcutWidth = 20},
         .expected = {99 + 5 + 20 + 5, 23}},
    };
    for (const MeasureCase& c : cases) {
        TXPBarMenuSettings settings;
        settings.BarCaption = c.caption;
        EXPECT_EQ(MeasureMenuItem(settings, c.item), c.expected) << c.what;
    }
}

// A window with the component, a drop-down in its menu bar and a context menu.
class MenuLookTest : public ::testing::Test {
  protected:
    // The component is created after the menus, so it has to take over menus that exist already.
    // Everything made here has window_ as its direct or indirect parent and goes away with it.
    void SetUp() override {
        window_.resize(400, 300);
        bar_ = new QMenuBar(&window_);
        file_ = bar_->addMenu("檔案(&F)");
        login_ = file_->addAction(glyphs::MenuItemIcon(glyphs::MenuGlyph::Login), "登入");
        separator_ = file_->addSeparator();
        exit_ = file_->addAction(glyphs::MenuItemIcon(glyphs::MenuGlyph::Exit), "退出");
        disabled_ = file_->addAction("修改密碼");
        disabled_->setEnabled(false);
        context_ = new QMenu(&window_);
        context_->addAction("新增");
        component_ = new TXPBarMenu(&window_);
        window_.show();
        QApplication::processEvents();
    }

    // Uses popup(), which returns at once, where exec() would block the test. The menu stays open
    // afterwards, so its item geometry can be read. The wait is checked with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QImage Open(QMenu* menu) {
        menu->popup(window_.mapToGlobal(QPoint(20, 20)));
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
        return menu->grab().toImage();
    }

    QWidget window_;
    QMenuBar* bar_ = nullptr;
    QMenu* file_ = nullptr;
    QMenu* context_ = nullptr;
    QAction* login_ = nullptr;
    QAction* separator_ = nullptr;
    QAction* exit_ = nullptr;
    QAction* disabled_ = nullptr;
    // One test deletes this itself. A QObject leaves its parent when it is destroyed, so window_
    // does not delete it a second time.
    TXPBarMenu* component_ = nullptr;
};

// Accepts the whole run of the bar's blues: red and green must stay under 40 while blue may be
// anything above 60. (0, 0, 128) passes; black, white and grey do not.
bool IsBarBlue(const QColor& colour) {
    return colour.blue() > 60 && colour.red() < 40 && colour.green() < 40;
}

TEST_F(MenuLookTest, DrawsTheWindowsMenusAndNoOthers) {
    EXPECT_NE(qobject_cast<BarMenuStyle*>(file_->style()), nullptr);
    EXPECT_NE(qobject_cast<BarMenuStyle*>(context_->style()), nullptr);
    EXPECT_NE(qobject_cast<BarMenuStyle*>(bar_->style()), nullptr);

    auto* later = new QMenu(&window_);  // added after the component took over
    // TakeOver() is not called for this menu: it must have the look once the pending events have
    // been handled.
    QApplication::processEvents();
    EXPECT_NE(qobject_cast<BarMenuStyle*>(later->style()), nullptr);

    auto* edit = new QLineEdit(&window_);
    auto* editingMenu = new QMenu(edit);  // a control's own menu keeps the standard look
    QWidget otherWindow;
    auto* otherMenu = new QMenu(&otherWindow);
    // An explicit call after both menus exist, so the checks below show that they were passed over
    // and not merely that nobody had looked yet.
    component_->TakeOver();
    EXPECT_EQ(qobject_cast<BarMenuStyle*>(editingMenu->style()), nullptr);
    EXPECT_EQ(qobject_cast<BarMenuStyle*>(otherMenu->style()), nullptr);

    delete component_;
    EXPECT_EQ(file_->style(), QApplication::style()) << "back to the standard look";
}

TEST_F(MenuLookTest, ItemsAreMeasuredAndTheBarAddsItsWidth) {
    Open(file_);
    EXPECT_EQ(file_->actionGeometry(separator_).height(), 4);
    const int textHeight = QFontMetrics(file_->font()).height();
    // (3 * h + 3) / 4 is three quarters of the height rounded up in whole numbers: a height of 13
    // gives 42 / 4 = 10 and an item of 23. The lower limit of 20 is the 16-pixel glyph plus 4.
    const int itemHeight = qMax(textHeight + (3 * textHeight + 3) / 4, 20);
    EXPECT_EQ(file_->actionGeometry(login_).height(), itemHeight);
    EXPECT_EQ(file_->actionGeometry(exit_).height(), qMax(itemHeight, 15 + 4));
    const int withBar = file_->sizeHint().width();

    TXPBarMenuSettings noCaption;
    noCaption.BarCaption.clear();
    // The menu has been measured and shown with the bar by now, so the new size also proves that a
    // change of settings replaces the old measurements.
    component_->SetSettings(noCaption);
    EXPECT_EQ(file_->sizeHint().width(), withBar - kBarExtraWidth);
    const QImage plain = file_->grab().toImage();
    EXPECT_FALSE(IsBarBlue(plain.pixelColor(5, plain.height() - 8))) << "no side bar";
}

TEST_F(MenuLookTest, DropDownsCarryTheSideBarButTheMenuBarDoesNot) {
    const QImage menu = Open(file_);
    const QColor top = menu.pixelColor(10, 3);
    const QColor bottom = menu.pixelColor(3, menu.height() - 6);
    EXPECT_TRUE(IsBarBlue(top)) << top.name().toStdString();
    EXPECT_TRUE(IsBarBlue(bottom)) << bottom.name().toStdString();
    EXPECT_LT(top.blue(), bottom.blue()) << "dark navy at the top, bright blue at the bottom";
    // The bar covers the columns 1 to 22, so x = 26 lies just to its right and must already have
    // the menu's own background.
    EXPECT_FALSE(IsBarBlue(menu.pixelColor(1 + 22 + 3, menu.height() / 2)));

    // The caption in white, at the lower end of the bar only.
    auto whiteIn = [&menu](int y0, int y1) {
        int white = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 1; x < 23; ++x) {
                // The comparison adds 1 or 0, so this counts the pixels lighter than 200 on a
                // scale that ends at 255.
                white += menu.pixelColor(x, y).lightness() > 200;
            }
        }
        return white;
    };
    // The lowest 27 rows must show some of the lettering, and the rows 1 to 19 at the top none.
    EXPECT_GT(whiteIn(menu.height() - 30, menu.height() - 3), 5);
    EXPECT_EQ(whiteIn(1, 20), 0);

    const QImage context = Open(context_);
    EXPECT_TRUE(IsBarBlue(context.pixelColor(5, context.height() - 6)));

    const QImage bar = bar_->grab().toImage();
    EXPECT_FALSE(IsBarBlue(bar.pixelColor(5, bar.height() / 2)));
    testkit::SaveScreenshot(menu, "menu_look_4x.png", 4);
}

TEST_F(MenuLookTest, TheSelectedItemIsTintedAndFramedAndDisabledTextIsGrey) {
    Open(file_);
    file_->setActiveAction(exit_);
    // Grabbed again, because the picture Open() returned was taken before the item was selected.
    const QImage menu = file_->grab().toImage();
    const QRect item = file_->actionGeometry(exit_);
    const QColor highlight = file_->palette().color(QPalette::Highlight);
    // The selection starts to the right of the side bar, so the left edge of the frame is looked
    // for there and not at the edge of the item.
    const int left = item.left() + kBarExtraWidth;
    EXPECT_EQ(menu.pixelColor(left, item.center().y()), highlight) << "frame";
    EXPECT_EQ(menu.pixelColor(item.right(), item.center().y()), highlight) << "frame";
    // Three pixels in from the right edge, which is past the frame and on the tinted surface.
    const QColor inside = menu.pixelColor(item.right() - 3, item.center().y());
    EXPECT_NE(inside, highlight);
    EXPECT_GT(inside.lightness(), highlight.lightness()) << "a light tint of the highlight";

    const QRect off = file_->actionGeometry(disabled_);
    int grey = 0;
    int dark = 0;
    for (int y = off.top(); y <= off.bottom(); ++y) {
        // Starts 24 pixels after the bar to leave out the glyph column and look at the text only.
        for (int x = left + 24; x <= off.right(); ++x) {
            const QColor c = menu.pixelColor(x, y);
            // Neutral means that the three channels nearly agree. (128, 128, 128) counts as grey
            // text, while a tinted pixel does not. Black text would show up in dark, which must
            // stay at 0.
            const bool neutral = qAbs(c.red() - c.blue()) < 12 && qAbs(c.green() - c.blue()) < 12;
            grey += neutral && c.lightness() >= 110 && c.lightness() <= 170;
            dark += c.lightness() < 90;
        }
    }
    EXPECT_GT(grey, 5) << "grey text";
    EXPECT_EQ(dark, 0) << "no text in the menu-text colour";
}

}  // namespace
