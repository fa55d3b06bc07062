/*
 * Turns one choice of database into an engine for each connection. Choose() settles the kind, and
 * open() acts on it: it opens a file engine that shares fileReads_, throws the stored refusal, or
 * hands out one of two server sessions.
 */
#include "engine/Databases.h"

#include "engine/DatabaseError.h"
#include "engine/ServerConnection.h"
#include "engine/postgresql/PostgresEngine.h"
#include "engine/sqlite/FileReads.h"
#include "engine/sqlite/SqliteEngine.h"

Databases::Databases(Kind kind, QString text, std::chrono::milliseconds wait, WaitNotice notice)
    : kind_(kind),
      text_(std::move(text)),
      wait_(wait),
      notice_(std::move(notice)),
      fileReads_(std::make_shared<FileReads>()) {}

Databases Databases::Choose(WaitNotice notice) {
    try {
        if (const std::optional<QString> server = ConfiguredServerConnection()) {
            return Server(*server, ConfiguredServerWait(), std::move(notice));
        }
        return File();
    } catch (const EDatabaseError& refused) {
        // The refusal is stored instead of thrown, so the program can start and each open() raises
        // the message.
        return Databases(Kind::Refused, refused.message(), {});
    }
}

Databases Databases::File() {
    return Databases(Kind::File, {}, {});
}

Databases Databases::Server(const QString& connection, std::chrono::milliseconds wait,
                            WaitNotice notice) {
    return Databases(Kind::Server, connection, wait, std::move(notice));
}

std::shared_ptr<const DatabaseEngine> Databases::open(const ConnectionSettings& settings) {
    switch (kind_) {
        case Kind::File:
            return SqliteEngine::Open(settings, fileReads_);
        case Kind::Refused:
            throw EDatabaseError(text_);
        case Kind::Server:
            break;
    }
    // A session that failed to connect is not kept: the next open tries again.
    std::shared_ptr<const DatabaseEngine>& session = sessions_[settings.readOnly ? 1 : 0];
    // The first open in a mode fills its slot, and later ones get the same session. The slot holds
    // its own reference, so the session stays when the connections using it are gone.
    if (!session) {
        session = PostgresEngine::Open(text_, settings.readOnly, wait_, notice_);
    }
    return session;
}
