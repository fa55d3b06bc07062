#pragma once
// Keys for the commands of a window. A key presses its button as a click does, while the button
// is enabled and shown (a toolbar on a page that is not open is not pressed), or runs its
// action; it works wherever the focus is inside the window, and comes before what a text box or
// a grid would do with the same key (Ctrl+Z takes back the record, not a box's last typing).
// Keys of windows side by side do not meet: only the window holding the focus hears them.
//
//   auto* keys = new CommandKeys(this);   // the window owns it
//   keys->Bind(QKeySequence(Qt::CTRL | Qt::Key_S), ToolBar1->BtnSave);
//   keys->Bind(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { TurnPage(1); });

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>

class QAbstractButton;
class QShortcut;
class QWidget;

class CommandKeys : public QObject {
  public:
    explicit CommandKeys(QWidget* window);

    void Bind(const QKeySequence& key, QAbstractButton* button);
    void Bind(const QKeySequence& key, std::function<void()> action);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QShortcut* Shortcut(const QKeySequence& key);

    QWidget* area_;
    QList<QKeySequence> keys_;
};
