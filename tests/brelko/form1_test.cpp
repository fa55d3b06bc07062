// Brelko's window: its settings, its toolbar and its menu, none of which does anything.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "Unit1.h"
#include "furniture/BarMenuStyle.h"
#include "furniture/Glyphs.h"
#include "furniture/ToolBar.h"
#include "support/clerk_hands.h"
#include "support/testkit/QtPrinters.h"
#include "support/testkit/Screens.h"

namespace {

class Form1Test : public ::testing::Test, protected ClerkHands {
  protected:
    // Showing the form and handling the pending events lets its layout settle before positions and
    // sizes are read. GoogleTest builds a new fixture, and so a new form_, for each test.
    void SetUp() override {
        form_.show();
        QApplication::processEvents();
    }
    TForm1 form_;
};

TEST_F(Form1Test, StartsWithItsSettings) {
    EXPECT_EQ(form_.objectName(), "Form1");
    EXPECT_EQ(form_.windowTitle(), "Form1");
    EXPECT_EQ(form_.pos(), QPoint(192, 107));
    // The frame accounts for 8 pixels of width (696 - 688) and 27 of height (480 - 453).
    EXPECT_EQ(form_.size(), QSize(688, 453)) << "696 x 480 less the classic frame";
    EXPECT_TRUE(form_.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form_.font().pixelSize(), 11);
}

TEST_F(Form1Test, TheToolbarHoldsTenItemsWithTheirGlyphsAndStretchesAcrossTheWindow) {
    auto* bar = Control<TToolBar>(&form_, "ToolBar1");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), 29);
    EXPECT_EQ(bar->mapTo(&form_, QPoint(0, 0)), QPoint(0, form_.menuBar()->height()))
        << "along the top, under the menu bar";
    struct Item {
        const char* name;
        int left;
        // The empty initializer lets the separator rows below leave the glyph out; the null pixmap
        // they get is what the loop tells them by.
        QPixmap glyph{};  // none for a separator
    };
    // Each left edge is the previous one plus that item's width. A button takes 23, so ToolButton1
    // at 0 puts ToolButton7 at 23; a separator takes 8, so ToolButton2 follows at 31.
    const std::vector<Item> items = {
        {.name = "ToolButton1", .left = 0, .glyph = glyphs::ImageList1Glyph(0)},
        {.name = "ToolButton7", .left = 23},
        {.name = "ToolButton2", .left = 31, .glyph = glyphs::ImageList1Glyph(1)},
        {.name = "ToolButton3", .left = 54, .glyph = glyphs::ImageList1Glyph(2)},
        {.name = "ToolButton9", .left = 77},
        {.name = "ToolButton4", .left = 85, .glyph = glyphs::ImageList1Glyph(3)},
        {.name = "ToolButton5", .left = 108, .glyph = glyphs::ImageList1Glyph(4)},
        {.name = "ToolButton10", .left = 131},
        {.name = "ToolButton6", .left = 139, .glyph = glyphs::BookGlyph()},
        {.name = "ToolButton8", .left = 162, .glyph = glyphs::ImageList1Glyph(11)},
    };
    const QList<QWidget*> children = bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // A wrong count ends the test here, because children.at() in the loop needs one widget for
    // each table row.
    ASSERT_EQ(children.size(), static_cast<qsizetype>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& [name, left, glyph] = items[i];
        QWidget* item = children.at(static_cast<qsizetype>(i));
        SCOPED_TRACE(name);
        EXPECT_EQ(item->objectName(), name);
        EXPECT_EQ(item->x(), left);
        auto* button = qobject_cast<QToolButton*>(item);
        // Checks both ways at once: a row with a glyph must be a tool button, and a row without
        // one must not be.
        EXPECT_EQ(button != nullptr, !glyph.isNull());
        if (button != nullptr) {
            EXPECT_EQ(button->size(), QSize(23, 22));
            EXPECT_TRUE(button->isEnabled());
            EXPECT_TRUE(button->autoRaise());
            EXPECT_TRUE(button->toolTip().isEmpty());
            EXPECT_TRUE(testkit::SameImage(button->icon().pixmap(16, 16), glyph));
            button->click();  // does nothing
        }
    }
    // The new width differs from the 688 the form starts with, so a bar of fixed width would fail
    // the check.
    form_.resize(900, 500);
    QApplication::processEvents();
    EXPECT_EQ(bar->width(), 900);
    EXPECT_TRUE(form_.isVisible());
}

TEST_F(Form1Test, TheMenuHasItsItemsInTheStandardLook) {
    QStringList topLevel;
    for (QAction* item : form_.menuBar()->actions()) {
        // The ellipsis marks an entry that opens a menu: "编辑…" has one, while "文件" is a plain
        // action.
        topLevel << item->text() + (item->menu() ? "…" : "");
    }
    EXPECT_EQ(topLevel, (QStringList{"文件", "编辑…", "基本…", "销售", "资产…", "帮助…"}));
    // Each entry is an action's object name, a space and its text, with "-" as the text of a
    // separator, as in "N9 -".
    const std::vector<std::pair<const char*, QStringList>> menus = {
        {"N2", {"N7 新增", "N9 -", "N8 修改", "N10 删除", "N11 取消", "N12 保存"}},
        {"N3", {"N13 客户资料", "N14 业务资料"}},
        {"N15", {"N16 固定资产维护"}},
        {"N5", {"N6 关于...."}},
    };
    for (const auto& [name, expected] : menus) {
        auto* menu = Control<QMenu>(&form_, name);
        ASSERT_NE(menu, nullptr) << name;
        // The cast gives null when the menu's style is of another class, which is the outcome
        // wanted here.
        EXPECT_EQ(qobject_cast<BarMenuStyle*>(menu->style()), nullptr) << "no side bar";
        QStringList items;
        for (QAction* item : menu->actions()) {
            items << item->objectName() + " " + (item->isSeparator() ? "-" : item->text());
            EXPECT_TRUE(item->shortcut().isEmpty());
        }
        EXPECT_EQ(items, expected) << name;
    }
    // actualSize never exceeds the size asked for, so asking for 32 x 32 yields the picture's own
    // size, 12 x 14, when it is smaller.
    EXPECT_EQ(Control<QAction>(&form_, "N7")->icon().actualSize(QSize(32, 32)), QSize(12, 14));
    EXPECT_EQ(Control<QAction>(&form_, "N8")->icon().actualSize(QSize(32, 32)), QSize(15, 14));
    // The search goes through all depths, so actions owned by the menus are triggered as well as
    // the form's own.
    for (QAction* item : form_.findChildren<QAction*>()) {
        item->trigger();  // nothing happens
    }
    QApplication::processEvents();
    EXPECT_TRUE(form_.isVisible());
}

TEST_F(Form1Test, Screenshots) {
    testkit::SaveScreenshot(form_.grab().toImage(), "brelko.png");
    QMenu* edit = testkit::OpenBarMenu(form_.menuBar(), Control<QMenu>(&form_, "N2")->menuAction());
    // The grab below needs an open popup, so a menu that did not open ends the test.
    ASSERT_NE(edit, nullptr) << "编辑 did not open";
    testkit::SaveScreenshot(testkit::GrabWithPopup(&form_, edit), "brelko_edit_menu.png");
    testkit::CloseBarMenus(form_.menuBar());
}

}  // namespace
