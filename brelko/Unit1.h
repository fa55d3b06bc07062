#pragma once
// Form1, the one window of Brelko: a toolbar and a main menu in the standard menu look, none of
// whose buttons and items does anything.

#include <QMainWindow>

class QMenu;
class TToolBar;

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);

  private:
    void BuildToolBar();
    void BuildMainMenu();

    TToolBar* ToolBar1;
};
