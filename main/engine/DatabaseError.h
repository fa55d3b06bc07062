#pragma once
// The one error type of the data layer: data-set rules, engine refusals and conversion errors
// all end the running command with a message that the standard error box shows.

#include <QString>
#include <exception>
#include <stdexcept>

// What went wrong, decided by the engine's own codes (SQLite's extended result codes, the
// server's SQLSTATE, libpq's connection state), never by the words of its message.
enum class FailureKind {
    Other,           // a data-set rule, a malformed command, anything below
    Conflict,        // the row was changed or deleted by another since it was read
    DuplicateKey,    // a unique key already stored
    Busy,            // another writer held the file or the row past the wait
    ConnectionLost,  // the server cannot be reached, stopped answering or dropped the connection
    NoRight,         // the login may not connect, or may not read or write what it asked for
    NotFound,        // no such file, database, table or column
    BadValue,        // a value the column cannot hold
};

class EDatabaseError : public std::runtime_error {
  public:
    explicit EDatabaseError(const QString& message, FailureKind kind = FailureKind::Other)
        : std::runtime_error(message.toStdString()), message_(message), kind_(kind) {}

    const QString& message() const { return message_; }
    FailureKind kind() const { return kind_; }

  private:
    QString message_;
    FailureKind kind_;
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
