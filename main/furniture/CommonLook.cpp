/*
 * Sets the program-wide style, palette and icon once, then gives single windows their font and
 * background. The window sizes worked out here rest on the same border and caption constants that
 * the style reports to Qt.
 */
#include "furniture/CommonLook.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "furniture/ClassicStyle.h"
#include "furniture/Glyphs.h"

namespace {

// The classic desktop colours: button face, 3D edges, navy highlight, grey disabled text.
QPalette ClassicPalette() {
    const QColor buttonFace(212, 208, 200);
    const QColor buttonShadow(128, 128, 128);
    // In order: window text, button, light, dark, mid, text, bright text, base, window. They fill
    // every colour group, so the disabled differences must be set afterwards.
    QPalette palette(Qt::black, buttonFace, Qt::white, buttonShadow, QColor(160, 160, 160),
                     Qt::black, Qt::white, Qt::white, buttonFace);
    palette.setColor(QPalette::Midlight, buttonFace);
    palette.setColor(QPalette::Shadow, QColor(64, 64, 64));
    palette.setColor(QPalette::Highlight, QColor(10, 36, 106));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, buttonShadow);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, buttonFace);
    return palette;
}

}  // namespace

void InitApplicationLook() {
    QApplication::setStyle(new ClassicStyle);  // the application owns it
    QApplication::setPalette(ClassicPalette());
    QApplication::setWindowIcon(glyphs::ApplicationIcon());
}

QFont CommonFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    // Pixels, not points, keep the text the same size whatever the screen's DPI.
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void ApplyCommonLook(QWidget* window) {
    window->setFont(CommonFont());
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

QSize InsideClassicFrame(QSize outer) {
    // An outer size of 400 x 300 gives 392 x 273: 8 off the width, 8 + 19 off the height. Nothing
    // stops a tiny size going negative.
    return outer - QSize(2 * kClassicBorder, 2 * kClassicBorder + kClassicCaption);
}
