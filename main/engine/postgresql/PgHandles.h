#pragma once
// Owning handles for libpq objects: every connection and result is released by a destructor,
// whatever path the code leaves by.

#include <libpq-fe.h>

#include <QString>
#include <memory>

struct PgConnCloser {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};
struct PgResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};

using PgConn = std::unique_ptr<PGconn, PgConnCloser>;
using PgResult = std::unique_ptr<PGresult, PgResultClearer>;

inline QString PgText(const char* text) {
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

// Whether the server carried out a command (with or without rows to return).
inline bool Succeeded(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
}
