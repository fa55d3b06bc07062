#pragma once
// The look every window of both programs shares: Qt's classic "Windows" style with the classic
// window metrics (ClassicStyle.h) and its button-face grey, and the common window font
// ("MS Sans Serif", 11-pixel characters, in the window-text colour on the button-face colour).

#include <QFont>
#include <QSize>

class QWidget;

// Sets the classic style and its palette for the whole program. Call once, before any window.
void InitApplicationLook();

QFont CommonFont();

// Gives a window the common font and the button-face background.
void ApplyCommonLook(QWidget* window);

// The size inside a classic sizeable window's frame (4-pixel borders, 19-pixel title bar) for a
// designed outer size: what Qt sizes, since the desktop draws its own frame round it.
QSize InsideClassicFrame(QSize outer);
