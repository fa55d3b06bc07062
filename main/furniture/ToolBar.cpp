/*
 * Builds a strip of glyph buttons and separators by hand-placed geometry, with no layout object.
 * Both Add methods create a child widget and pass it to Place, which puts it at the running left
 * edge nextLeft_ and moves that edge on. The order of the calls is therefore the order on screen.
 */
#include "furniture/ToolBar.h"

#include <QPainter>
#include <QSizePolicy>

#include "furniture/Glyphs.h"

TToolBar::TToolBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ToolBar1"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

QToolButton* TToolBar::AddButton(const QString& name, const QPixmap& glyph,
                                 const QString& spokenName) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAccessibleName(spokenName);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(glyphs::GlyphIcon(glyph));
    button->setIconSize(glyph.size());
    // A button, a separator and a button from an empty bar start at 0, 23 and 31.
    Place(button, kButtonWidth, kButtonHeight);
    return button;
}

QWidget* TToolBar::AddSeparator(const QString& name) {
    auto* separator = new QWidget(this);
    separator->setObjectName(name);
    separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    Place(separator, kSeparatorWidth, kButtonHeight);
    return separator;
}

QToolButton* TToolBar::Button(const QString& name) const {
    // Searches direct children by the objectName given in AddButton; an unknown name gives
    // nullptr.
    return findChild<QToolButton*>(name, Qt::FindDirectChildrenOnly);
}

void TToolBar::Place(QWidget* item, int width, int height) {
    item->setGeometry(nextLeft_, kButtonTop, width, height);
    nextLeft_ += width;
}

// The etched line along the top edge that separates the bar from the menu above it.
void TToolBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width() - 1, 1);
}
