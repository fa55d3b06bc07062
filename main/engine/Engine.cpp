#include "engine/Engine.h"

#include <QRandomGenerator>

#include "engine/DatabaseError.h"

const char* const kRowCannotBeLocated =
    "Row cannot be located for updating. Some values may have been changed since it was last "
    "read.";

void FailRowCannotBeLocated() {
    throw EDatabaseError(QString::fromUtf8(kRowCannotBeLocated), FailureKind::Conflict);
}

// Random, so that no two workstations make the same key; 62 bits, so it is never 0 and fits
// the server's bigint.
WriteKey NewWriteKey() {
    return static_cast<WriteKey>((QRandomGenerator::system()->generate64() >> 2) | 1);
}

WriteUnit::WriteUnit(const DatabaseEngine& engine) : engine_(engine) {
    if (engine_.unitDepth_ == 0) {
        engine_.beginTransaction();
        engine_.unitGivenUp_ = false;
    }
    ++engine_.unitDepth_;
}

WriteUnit::~WriteUnit() {
    if (ended_) {
        return;
    }
    if (--engine_.unitDepth_ == 0) {
        engine_.rollbackTransaction();
    } else {
        engine_.unitGivenUp_ = true;  // the outer unit must not commit half of the writes
    }
}

void WriteUnit::commit() {
    if (engine_.unitDepth_ == 1) {
        if (engine_.unitGivenUp_) {
            throw EDatabaseError(
                QStringLiteral("Part of the change was refused, so none of it was stored"));
        }
        engine_.commitTransaction();  // a failure leaves the unit to roll back
    }
    --engine_.unitDepth_;
    ended_ = true;
}
