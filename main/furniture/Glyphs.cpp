/*
 * Loads pictures from the compiled-in resources by name and turns them into pixmaps and icons.
 * Toolbar glyphs, the book and the application icon keep the transparency they were saved with,
 * while menu glyphs and the torch also pass through the bottom-left colour key.
 */
#include "furniture/Glyphs.h"

#include <QString>
#include <array>

// Pulls the resources of this static library into every program that uses its glyphs.
static void RegisterGlyphResources() {
    // The static initialiser runs once, on the first load. The function stays outside the
    // namespace because Q_INIT_RESOURCE cannot be used inside one.
    static const bool registered = [] {
        Q_INIT_RESOURCE(glyphs);
        return true;
    }();
    (void)registered;
}

namespace glyphs {
namespace {

QPixmap LoadPixmap(const QString& name) {
    RegisterGlyphResources();
    QPixmap pixmap(QStringLiteral(":/glyphs/%1.xpm").arg(name));
    // Checked in debug builds only; in a release build a missing picture comes back as a null
    // pixmap.
    Q_ASSERT_X(!pixmap.isNull(), "glyphs", qPrintable(name));
    return pixmap;
}

QPixmap LoadBitmap(const QString& name) {
    return QPixmap::fromImage(WithBottomLeftColourTransparent(LoadPixmap(name).toImage()));
}

}  // namespace

QPixmap ImageList1Glyph(int index) {
    static constexpr std::array<const char*, kImageList1Count> kNames = {
        "tool_new",   "tool_edit", "tool_delete", "tool_undo",  "tool_save",  "tool_first",
        "tool_prior", "tool_next", "tool_last",   "tool_print", "tool_excel", "tool_exit"};
    Q_ASSERT(index >= 0 && index < kImageList1Count);
    return LoadPixmap(QString::fromLatin1(kNames.at(static_cast<size_t>(index))));
}

QPixmap MenuItemGlyph(MenuGlyph glyph) {
    // In the order of MenuGlyph.
    static constexpr std::array<const char*, 7> kNames = {
        "menu_login",  "menu_exit",   "menu_new", "menu_edit",
        "menu_delete", "menu_cancel", "menu_save"};
    // The enum value is the index, so a new MenuGlyph needs its name at the same position: Append
    // is 2 and gives "menu_new".
    return LoadBitmap(QString::fromLatin1(kNames.at(static_cast<size_t>(glyph))));
}

QIcon MenuItemIcon(MenuGlyph glyph) {
    return GlyphIcon(MenuItemGlyph(glyph));
}

QPixmap TorchGlyph() {
    return LoadBitmap(QStringLiteral("torch"));
}

QPixmap BookGlyph() {
    return LoadPixmap(QStringLiteral("book"));
}

QIcon ApplicationIcon() {
    return GlyphIcon(LoadPixmap(QStringLiteral("app_icon")));
}

QImage WithBottomLeftColourTransparent(const QImage& image) {
    // ARGB32 stores each pixel as one QRgb, which the scan-line cast below relies on.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    if (result.isNull()) {
        return result;
    }
    // Rows count from the top, so in a 16-pixel-high image this reads (0, 15). It is read before
    // the loop clears that pixel.
    const QRgb transparent = result.pixel(0, result.height() - 1);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // Matches the exact value anywhere in the picture, not just in the background around
            // the drawing.
            if (line[x] == transparent) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return result;
}

QIcon GlyphIcon(const QPixmap& glyph) {
    QIcon icon;
    icon.addPixmap(glyph, QIcon::Normal);
    return icon;
}

}  // namespace glyphs
