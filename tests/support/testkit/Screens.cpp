/*
 * Drives a menu bar and turns widgets into pictures for tests. Opening and closing menus both end
 * by processing pending events, so a grab that follows sees the settled state. Grabbed images can
 * then be saved, enlarged if wanted, or compared.
 */
#include "support/testkit/Screens.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include "support/temp_database.h"

namespace testkit {

QMenu* OpenBarMenu(QMenuBar* bar, QAction* topLevelItem) {
    QMenu* menu = topLevelItem->menu();
    bar->setActiveAction(topLevelItem);
    // Null means either that the item has no drop-down or that its menu did not show within two
    // seconds.
    if (menu != nullptr && !QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
        return nullptr;
    }
    QApplication::processEvents();
    return menu;
}

void CloseBarMenus(QMenuBar* bar) {
    for (QAction* item : bar->actions()) {
        if (item->menu() != nullptr && item->menu()->isVisible()) {
            item->menu()->hide();
        }
    }
    QApplication::processEvents();
}

QImage GrabWithPopup(QWidget* window, QWidget* popup) {
    const QRect windowRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect popupRect(popup->mapToGlobal(QPoint(0, 0)), popup->size());
    // Both rectangles are in screen coordinates: a window at (100, 100) and a popup at (80, 120)
    // give a picture starting at (80, 100), with the window drawn at (20, 0).
    const QRect whole = windowRect.united(popupRect);
    QImage image(whole.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPixmap(windowRect.topLeft() - whole.topLeft(), window->grab());
    painter.drawPixmap(popupRect.topLeft() - whole.topLeft(), popup->grab());
    return image;
}

QString SaveScreenshot(const QImage& image, const QString& fileName, int zoom) {
    const QImage scaled = zoom == 1 ? image : image.scaled(image.size() * zoom);
    const QString path = testsupport::ScreenshotPath(fileName);
    scaled.save(path);
    return path;
}

bool SameImage(const QPixmap& a, const QPixmap& b) {
    // QImage's comparison also looks at the format, so both sides are converted first.
    return a.toImage().convertToFormat(QImage::Format_ARGB32) ==
           b.toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace testkit
