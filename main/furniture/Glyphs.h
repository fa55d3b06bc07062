#pragma once
// The pictures of the programs, kept as XPM pixel art in the resources.
//
// Toolbar glyphs (ImageList1) carry their own transparency mask. Menu-item bitmaps and the
// torch of the lookup button are drawn the way a bitmap on a menu item or glyph button is: the
// colour of the bottom-left pixel is transparent (the silver background of the 16-colour ones).

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace glyphs {

// ImageList1 of the record toolbar: 12 glyphs of 16 x 16, indexes 0 to 11.
inline constexpr int kImageList1Count = 12;
QPixmap ImageList1Glyph(int index);

enum class MenuGlyph { Login, Exit, Append, Edit, Delete, Cancel, Save };
QPixmap MenuItemGlyph(MenuGlyph glyph);
QIcon MenuItemIcon(MenuGlyph glyph);

// The torch on the quotation window's customer lookup button.
QPixmap TorchGlyph();
// Brelko's own picture: a closed purple book with a question mark.
QPixmap BookGlyph();

// The icon both programs carry: 32 x 32 in 16 colours.
QIcon ApplicationIcon();

// A copy of the image whose pixels of the bottom-left pixel's colour are transparent.
QImage WithBottomLeftColourTransparent(const QImage& image);

// An icon whose every mode (normal, active, disabled) is generated from one picture; the
// disabled one is greyed by the style.
QIcon GlyphIcon(const QPixmap& glyph);

}  // namespace glyphs
