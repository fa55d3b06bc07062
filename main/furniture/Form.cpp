/*
 * Creates named labels on a form's panel and named entries in its menus, handing back pointers for
 * all but separators.
 */
#include "furniture/Form.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "furniture/MenuMerge.h"

QLabel* Form::Label(const char* name, const QString& caption, QPoint at) const {
    auto* label = Named(new QLabel(caption, panel_), name);
    label->adjustSize();
    label->move(at);
    return label;
}

QLabel* Form::Label(const char* name, const QString& caption, QPoint at, int height) const {
    auto* label = Named(new QLabel(caption, panel_), name);
    // The width comes from the size hint, so only the height is the caller's choice.
    label->setGeometry(at.x(), at.y(), label->sizeHint().width(), height);
    return label;
}

QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, const QIcon& glyph) {
    QAction* item = menu->addAction(glyph, caption);
    return Named(item, name);
}

void MenuSeparator(QMenu* menu, const char* name) {
    Named(menu->addSeparator(), name);
}

QMenu* TopLevelMenu(QMenuBar* bar, const char* name, const QString& caption, int groupIndex) {
    QMenu* menu = Named(bar->addMenu(caption), name);
    // The menu and its action are separate objects; both get the name, and the group index goes on
    // the action.
    Named(menu->menuAction(), name);
    SetGroupIndex(menu->menuAction(), groupIndex);
    return menu;
}
