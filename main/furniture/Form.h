#pragma once
// Builds the controls of a window's panel the way the layout draws them: each control named as
// the window's code knows it and placed at its designed rectangle on the panel; labels sized to
// their text (blanks too). Menus get their items the same way, each returning its action so the
// window wires it by pointer:
//
//   Form panel(Panel1);
//   panel.Label("Label10", "公司簡稱    ", {16, 20}, 13);
//   QLineEdit* edtname = panel.Place(new QLineEdit, "edtname", {78, 17, 105, 21});
//   QMenu* N1 = TopLevelMenu(MainMenu1, "N1", "編輯(&E)", 1);
//   QAction* Nsave = MenuItem(N1, "Nsave", "保存", icon);

#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;

// Names a control as the window's code knows it.
template <class W>
W* Named(W* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

class Form {
  public:
    explicit Form(QWidget* panel) : panel_(panel) {}

    // Puts a control on the panel at its designed rectangle.
    template <class W>
    W* Place(W* control, const char* name, const QRect& where) const {
        control->setParent(panel_);
        control->setGeometry(where);
        return Named(control, name);
    }

    // A label sized to its text.
    QLabel* Label(const char* name, const QString& caption, QPoint at) const;
    // A label as wide as its text and of the given height.
    QLabel* Label(const char* name, const QString& caption, QPoint at, int height) const;

  private:
    QWidget* panel_;
};

// A top-level menu of a menu bar, its item in the group that merging a child's menu places it by
// (MenuMerge.h).
QMenu* TopLevelMenu(QMenuBar* bar, const char* name, const QString& caption, int groupIndex);
// A menu item with its name and glyph, and a named separator line.
QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, const QIcon& glyph = {});
void MenuSeparator(QMenu* menu, const char* name);
