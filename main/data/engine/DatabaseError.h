#pragma once
// The one error type of the data layer: data-set rules, engine refusals and conversion errors
// all end the running command with a message that the standard error box shows.

#include <QString>
#include <stdexcept>

class EDatabaseError : public std::runtime_error {
  public:
    explicit EDatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

  private:
    QString message_;
};
