#pragma once
// Conventions of the maintenance windows that live in the main window's MDI workspace: created
// visible at the workspace's default place for a new child, sizeable, with system menu,
// minimise and maximise buttons; each starts with the focus on its first control, whenever it is
// opened; closing one frees it and everything it holds.
//
//   QMdiSubWindow* frame = AddMdiChild(MdiArea, new TCustFrm(this, databases));
//   PlaceMdiChild(frame, 0, 0, 550, 450);
//
// The child's own widget takes the window's caption (setWindowTitle) and its designed size. A
// child shows no menu bar of its own: a menu it brings joins the main window's bar while it is
// active (MenuMerge.h), so its client area is all that its frame leaves.

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Puts the window into the workspace as a new, shown, active child with the focus on its first
// control, that frees itself (and the window) when closed.
QMdiSubWindow* AddMdiChild(QMdiArea* workspace, QWidget* window);

// Sets the child's outer left, then top, then width, then height, in workspace coordinates.
void PlaceMdiChild(QMdiSubWindow* child, int left, int top, int width, int height);

// The first control of the window's (or a page's) tab order that can take the focus gets it.
void FocusFirstControl(QWidget* window);

// Closes the MDI child that holds the window (the window itself when it is not one), which
// frees it: what a window's Exit command does.
void CloseMdiChild(QWidget* window);
