#pragma once
// Screenshots of what a clerk sees, saved under the build's screenshots folder, and pictures
// compared pixel by pixel.

#include <QImage>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QPixmap;
class QWidget;

namespace testkit {

// Opens the drop-down of a top-level item the way a click on the bar does, and waits until it
// shows. Returns the opened menu.
QMenu* OpenBarMenu(QMenuBar* bar, QAction* topLevelItem);
void CloseBarMenus(QMenuBar* bar);

// The window with a popup drawn where it stands on the screen.
QImage GrabWithPopup(QWidget* window, QWidget* popup);

// Saves the image (scaled up without smoothing by zoom) and returns the file's path.
QString SaveScreenshot(const QImage& image, const QString& fileName, int zoom = 1);

// Whether two pictures have the same pixels, whatever format each holds them in.
bool SameImage(const QPixmap& a, const QPixmap& b);

}  // namespace testkit
