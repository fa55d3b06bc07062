#include "furniture/MdiChild.h"

#include <QMdiArea>
#include <QMdiSubWindow>

QMdiSubWindow* AddMdiChild(QMdiArea* workspace, QWidget* window) {
    QMdiSubWindow* child = workspace->addSubWindow(
        window, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->show();
    workspace->setActiveSubWindow(child);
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
