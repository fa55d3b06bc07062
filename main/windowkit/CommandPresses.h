#pragma once
// A window's commands as its buttons and menu items start them. A command runs just after the
// press that started it has returned, so whatever pressed (the clerk's mouse or key, a screen
// reader, a script on the accessibility bus) is not held while one of the command's prompts
// waits for an answer; and one at a time: a press while a command waits or runs is dropped, as a
// click on a window behind a prompt is, and so is a command whose turn comes while a prompt of
// the program is open (a press that reached a window behind it). Each runs inside the command
// guard (CommandGuard.h).
//
//   auto* presses = new CommandPresses(this);   // the window owns it
//   presses->Connect(ToolBar1->BtnSave, &QToolButton::clicked, [this] { BtnSaveClick(); });

#include <QObject>
#include <functional>
#include <utility>

class CommandPresses : public QObject {
  public:
    explicit CommandPresses(QObject* window) : QObject(window) {}

    template <class Sender, class Signal, class F>
    QMetaObject::Connection Connect(Sender* sender, Signal signal, F command) {
        return QObject::connect(sender, signal, this,
                                [this, command = std::move(command)] { Press(command); });
    }

  private:
    void Press(std::function<void()> command);

    bool busy_ = false;
};
