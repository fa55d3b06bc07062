#include "data/TADOConnection.h"

#include "engine/Databases.h"
#include "engine/Engine.h"

TADOConnection::TADOConnection(Databases& databases, QObject* parent)
    : QObject(parent), databases_(databases) {}

// Destroyed with its window: the data sets go with it, so none is told to close (telling them
// would wake their controls while the window is being taken apart).
TADOConnection::~TADOConnection() = default;

void TADOConnection::SetConnectionString(const QString& text) {
    Close();
    connectionString_ = text;
}

void TADOConnection::Open() {
    if (!engine_) {
        engine_ = databases_.open(ParseConnectionString(connectionString_, mode_));
    }
}

void TADOConnection::Close() {
    if (engine_) {
        emit closing();
        engine_.reset();
    }
}

const DatabaseEngine& TADOConnection::Engine() {
    Open();
    return *engine_;
}
