#pragma once
// Qt's event loop is not exception-safe, so every command handler runs inside this guard: an
// error ends the command at the failing step, the steps already done stay done, and the error's
// message is shown in the standard error box. The program goes on.
//
//   connect(BtnSave, &QToolButton::clicked, this, [this] { RunGuarded([this] { BtnSaveClick(); });
//   }); ConnectGuarded(BtnSave, &QToolButton::clicked, this, [this] { BtnSaveClick(); });

#include <QObject>
#include <exception>
#include <utility>

#include "engine/DatabaseError.h"

// Shows an error that ended a command (the standard error box of the installed prompts).
void ShowCommandError(const QString& message);

template <class F>
void RunGuarded(F&& command) noexcept {
    try {
        std::forward<F>(command)();
    } catch (const std::exception& error) {
        ShowCommandError(MessageOf(error));
    }
}

// Connects a signal to a command that runs inside the guard; the signal's arguments are dropped.
template <class Sender, class Signal, class F>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QObject* context, F command) {
    return QObject::connect(sender, signal, context,
                            [command = std::move(command)] { RunGuarded(command); });
}
