// The pictures: their sizes, colours and transparency.
#include "furniture/Glyphs.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <set>

#include "support/testkit/Screens.h"

namespace {

using glyphs::MenuGlyph;

// The 16 basic colours of a 16-colour bitmap.
const std::set<QRgb> kBasicColours = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};

// A tally of one picture. Only pixels of alpha 0 count as transparent, and colours lists each
// distinct colour among all the others once, so the tests can ask about the mask and the palette
// separately.
struct Census {
    int transparent = 0;
    int opaque = 0;
    std::set<QRgb> colours;
};

Census Count(const QPixmap& pixmap) {
    // ARGB32 stores colours that are not multiplied by their alpha, so pixel() gives the plain
    // colour whatever format the pixmap had.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    Census census;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                ++census.transparent;
            } else {
                ++census.opaque;
                // Sets alpha to 255, because the entries of kBasicColours come from qRgb(), which
                // does the same. A half-transparent red 0x80ff0000 is stored as 0xffff0000 and
                // matches; with its own alpha it would not.
                census.colours.insert(pixel | 0xff000000u);
            }
        }
    }
    return census;
}

// An empty census passes too, as there is no colour to object to. The ImageList1 test therefore
// also asks for more than 20 opaque pixels.
bool OnlyBasicColours(const Census& census) {
    for (QRgb colour : census.colours) {
        if (kBasicColours.count(colour) == 0) {
            return false;
        }
    }
    return true;
}

TEST(Glyphs, ImageList1HoldsTwelveMaskedGlyphsInTheBasicColoursButTheSpreadsheet) {
    for (int index = 0; index < glyphs::kImageList1Count; ++index) {
        SCOPED_TRACE(index);
        const QPixmap glyph = glyphs::ImageList1Glyph(index);
        EXPECT_EQ(glyph.size(), QSize(16, 16));
        const Census census = Count(glyph);
        EXPECT_GT(census.transparent, 0) << "has a transparency mask";
        EXPECT_GT(census.opaque, 20) << "shows a picture";
        // The equality checks both ways: every other glyph must keep to the basic colours, and
        // glyph 10 must hold at least one colour outside them.
        EXPECT_EQ(OnlyBasicColours(census), index != 10);
    }
}

struct BitmapCase {
    const char* what;
    // A plain function pointer, so both the lambdas without captures and functions such as
    // TorchGlyph fit in the same table.
    QPixmap (*load)();
    QSize size;
    // An exact expectation and not a permission: false means that some colour outside the 16 must
    // be present.
    bool basicColours;
};

TEST(Glyphs, MenuBitmapsHaveTheirSizesAndTheirBottomLeftColourTransparent) {
    const std::vector<BitmapCase> cases = {
        {.what = "登入",
         .load = [] { return glyphs::MenuItemGlyph(MenuGlyph::Login); },
         .size = {16, 16},
         .basicColours = false},
        {.what = "退出",
         .load = [] { return glyphs::MenuItemGlyph(MenuGlyph::Exit); },
         .size = {14, 15},
         .basicColours = true},
        {.what = "新增",
         .load = [] { return glyphs::MenuItemGlyph(MenuGlyph::Append); },
         .size = {12, 14},
         .basicColours = true},
        {.what = "修改",
         .load = [] { return glyphs::MenuItemGlyph(MenuGlyph::Edit); },
         .size = {15, 14},
         .basicColours = true},
        {.what = "刪除",
         .load = [] { return glyphs::MenuItemGlyph(MenuGlyph::Delete); },
         .size = {16, 14},
         .basicColours = true},
        {.what = "取消",
         .load = [] { return glyphs::MenuItemGlyph(MenuGlyph::Cancel); },
         .size = {12, 7},
         .basicColours = true},
        {.what = "保存",
         .load = [] { return glyphs::MenuItemGlyph(MenuGlyph::Save); },
         .size = {16, 16},
         .basicColours = true},
        {.what = "torch", .load = glyphs::TorchGlyph, .size = {16, 16}, .basicColours = true},
        {.what = "book", .load = glyphs::BookGlyph, .size = {16, 16}, .basicColours = true},
    };
    for (const BitmapCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QPixmap glyph = c.load();
        EXPECT_EQ(glyph.size(), c.size);
        // Row 0 is the top, so the bottom-left pixel lies in row height - 1: for the 14 by 15
        // picture that is (0, 14).
        EXPECT_EQ(glyph.toImage().pixelColor(0, c.size.height() - 1).alpha(), 0);
        const Census census = Count(glyph);
        EXPECT_EQ(OnlyBasicColours(census), c.basicColours);
        EXPECT_EQ(census.colours.count(qRgb(192, 192, 192)), 0u) << "no silver left showing";
    }
}

TEST(Glyphs, TheLoginTileShowsWhole) {
    const Census census = Count(glyphs::MenuItemGlyph(MenuGlyph::Login));
    // 256 - 4 = 252, so at most four pixels may be clear, one for each corner.
    EXPECT_GE(census.opaque, 16 * 16 - 4) << "only the rounded corners are transparent";
    EXPECT_TRUE(census.colours.count(qRgb(255, 255, 255))) << "the white key";
}

TEST(Glyphs, TheBottomLeftRuleClearsEveryPixelOfThatColourAndNoOther) {
    // The bottom-left pixel (0, 1) is silver. Of the other silver pixels, (2, 0) has only red and
    // black beside it, so a fill that spreads from the corner through side neighbours would miss
    // it. The rule has to compare every pixel by colour.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    image.setPixelColor(1, 0, Qt::red);
    image.setPixelColor(2, 1, Qt::black);
    const QImage result = glyphs::WithBottomLeftColourTransparent(image);
    const std::vector<std::pair<QPoint, int>> alphas = {{{0, 0}, 0}, {{1, 0}, 255}, {{2, 0}, 0},
                                                        {{0, 1}, 0}, {{1, 1}, 0},   {{2, 1}, 255}};
    for (const auto& [point, alpha] : alphas) {
        EXPECT_EQ(result.pixelColor(point).alpha(), alpha) << point.x() << "," << point.y();
    }
    EXPECT_EQ(result.pixelColor(1, 0), QColor(Qt::red));
}

// Expects nothing of the pixels; it lays all pictures out in one row for a person to look at. Each
// gets a cell of 20 pixels, which leaves a margin of 2 around a 16-pixel picture, so picture 3
// starts at x = 62.
TEST(Glyphs, Screenshot) {
    std::vector<QPixmap> all;
    for (int index = 0; index < glyphs::kImageList1Count; ++index) {
        all.push_back(glyphs::ImageList1Glyph(index));
    }
    for (MenuGlyph glyph : {MenuGlyph::Login, MenuGlyph::Exit, MenuGlyph::Append, MenuGlyph::Edit,
                            MenuGlyph::Delete, MenuGlyph::Cancel, MenuGlyph::Save}) {
        all.push_back(glyphs::MenuItemGlyph(glyph));
    }
    all.push_back(glyphs::TorchGlyph());
    all.push_back(glyphs::BookGlyph());
    QImage sheet(static_cast<int>(all.size()) * 20, 20, QImage::Format_ARGB32);
    sheet.fill(QColor(212, 208, 200));
    QPainter painter(&sheet);
    for (size_t i = 0; i < all.size(); ++i) {
        painter.drawPixmap(static_cast<int>(i) * 20 + 2, 2, all[i]);
    }
    // Ends the painting before the sheet is read, so that no painter is still active on the image
    // while it is being saved.
    painter.end();
    testkit::SaveScreenshot(sheet, "glyphs_4x.png", 4);
}

}  // namespace
