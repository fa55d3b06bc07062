#pragma once
// Keys for the commands of one area of a window (the whole window, or the page that holds a
// toolbar). A key presses its button as a click does, so a disabled button's key does nothing,
// or runs its action; it works wherever the focus is inside the area, and comes before what a
// text box or a grid would do with the same key (Ctrl+Z takes back the record, not a box's last
// typing). Keys of windows side by side do not meet: only the area holding the focus hears them.
//
//   auto* keys = new CommandKeys(QuotationInput);   // the area owns it
//   keys->Bind(QKeySequence(Qt::CTRL | Qt::Key_S), ToolBar1->BtnSave);
//   keys->Bind(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { NextPage(); });

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>

class QAbstractButton;
class QWidget;

class CommandKeys : public QObject {
  public:
    explicit CommandKeys(QWidget* area);

    void Bind(const QKeySequence& key, QAbstractButton* button);
    void Bind(const QKeySequence& key, std::function<void()> action);

    const QList<QKeySequence>& Keys() const { return keys_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* area_;
    QList<QKeySequence> keys_;
};
