#pragma once
// Where a program's windows keep their rows, chosen once as the program starts and handed down
// to every connection: the data.mdb each connection names, or one server for them all. The
// choice reads the environment variable QUOTE_DATABASE, else the setting database/connection
// (ServerConnection.h); nothing below it reads either.
//
// On the server a program writes through at most two sessions however many windows it opens: one
// for the connections that write, one for those opened read-only. Each window keeps its own rows
// and its own pending row; the windows share the session as they would share the file. Fetches
// stream on reading sessions of each (PgReadingSessions.h): one a fetch while its rows arrive, at
// most two kept for the next once they have.
//
//   Databases databases = Databases::Choose(ShowWaitCursor);   // in main(), once
//   TMainFrm window(databases);                  // and down to every connection

#include <QString>
#include <array>
#include <chrono>
#include <memory>

#include "engine/ConnectionString.h"
#include "engine/WaitNotice.h"

class DatabaseEngine;
struct FileReads;

class Databases {
  public:
    // From the variable, else the setting. A setting that is there but cannot be used is kept as
    // its sentence, which every connection then fails with: never the file instead.
    static Databases Choose(WaitNotice notice = {});
    // Every connection on the file its connection string names.
    static Databases File();
    // Every connection on one server, waiting at most `wait` for any answer; a wait longer than a
    // moment is told to `notice`.
    static Databases Server(const QString& connection, std::chrono::milliseconds wait,
                            WaitNotice notice = {});

    // The engine for a connection: one of its own on the file; on the server the program's
    // session for its mode, made at the first open. Throws EDatabaseError in the clerk's words.
    std::shared_ptr<const DatabaseEngine> open(const ConnectionSettings& settings);

  private:
    enum class Kind { File, Server, Refused };
    Databases(Kind kind, QString text, std::chrono::milliseconds wait, WaitNotice notice = {});

    Kind kind_;
    QString text_;  // the server's connection string, or the sentence a refused setting gave
    std::chrono::milliseconds wait_;
    WaitNotice notice_;
    std::array<std::shared_ptr<const DatabaseEngine>, 2> sessions_;  // writing, read-only
    // What the program's connections on files share: their reads still going on, and the whole
    // fetches a later open takes instead of reading again.
    std::shared_ptr<FileReads> fileReads_;
};
