#pragma once
// A failure as the data layer raised it: its words and its kind, so that a test can hold both.

#include <QString>
#include <optional>

#include "engine/DatabaseError.h"

namespace testsupport {

struct Failure {
    QString message;                  // empty when the operation succeeded
    std::optional<FailureKind> kind;  // none when it succeeded or raised no database error
};

template <class F>
Failure FailureOf(F&& operation) {
    try {
        operation();
    } catch (const EDatabaseError& error) {
        return {error.message(), error.kind()};
    } catch (const std::exception& error) {
        return {QString::fromUtf8(error.what()), std::nullopt};
    }
    return {};
}

}  // namespace testsupport
