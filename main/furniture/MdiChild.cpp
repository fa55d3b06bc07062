#include "furniture/MdiChild.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

namespace {

// Whether Tab would stop at the control: enabled, shown within its window, taking tab focus
// itself (not through a proxy). A page control's tabs are passed over: they choose a page, and
// the clerk's first keys belong to the open page.
bool TakesFirstFocus(const QWidget* control, const QWidget* window) {
    return window->isAncestorOf(control) && control->isEnabled() && control->isVisibleTo(window) &&
           (control->focusPolicy() & Qt::TabFocus) && control->focusProxy() == nullptr &&
           qobject_cast<const QTabBar*>(control) == nullptr;
}

}  // namespace

void FocusFirstControl(QWidget* window) {
    for (QWidget* control = window->nextInFocusChain(); control != window;
         control = control->nextInFocusChain()) {
        if (TakesFirstFocus(control, window)) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QMdiSubWindow* AddMdiChild(QMdiArea* workspace, QWidget* window) {
    QMdiSubWindow* child = workspace->addSubWindow(
        window, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->show();
    workspace->setActiveSubWindow(child);
    FocusFirstControl(window);
    return child;
}

void PlaceMdiChild(QMdiSubWindow* child, int left, int top, int width, int height) {
    child->move(left, child->y());
    child->move(child->x(), top);
    child->resize(width, child->height());
    child->resize(child->width(), height);
}

void CloseMdiChild(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        frame->close();
    } else {
        window->close();
    }
}
