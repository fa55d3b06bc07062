#pragma once
// The one error type of the data layer: data-set rules, engine refusals and conversion errors
// all end the running command with a message that the standard error box shows.

#include <QString>
#include <exception>
#include <stdexcept>

class EDatabaseError : public std::runtime_error {
  public:
    explicit EDatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

  private:
    QString message_;
};

// The words a clerk is shown for an error that ended an operation: the data layer's own
// message, or the text of any other exception.
inline QString MessageOf(const std::exception& error) {
    if (const auto* database = dynamic_cast<const EDatabaseError*>(&error)) {
        return database->message();
    }
    return QString::fromUtf8(error.what());
}

// Runs an operation and returns its error message instead of throwing it (empty when it
// succeeded): Qt's event handlers must not let an exception through.
template <class F>
QString ErrorOf(F&& operation) {
    try {
        operation();
    } catch (const std::exception& error) {
        return MessageOf(error);
    }
    return {};
}
