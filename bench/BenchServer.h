#pragma once
// The server benchmarks' side of things: the server they run on, named by a libpq connection
// string in QUOTE_BENCH_SERVER (scripts/run-benchmarks.sh starts one and loads the large
// data), the plain libpq read that is the baseline of every server fetch, and data sets that
// open the server as the programs do when QUOTE_DATABASE names it.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "BenchSupport.h"

namespace bench {

inline constexpr const char* kBenchServerVariable = "QUOTE_BENCH_SERVER";

// The server's connection string, or nothing when the run names no server.
std::optional<QString> BenchServer();
// The server's connection string; without one the benchmark is skipped with a message that
// says how to name a server, and nothing is returned.
std::optional<QString> ServerOrSkip(benchmark::State& state);

struct PlainConnCloser {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};
struct PlainResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PlainConn = std::unique_ptr<PGconn, PlainConnCloser>;
using PlainResult = std::unique_ptr<PGresult, PlainResultClearer>;

// A plain libpq connection, without the data layer; throws std::runtime_error when refused.
PlainConn ConnectPlain(const QString& connection);
// Runs a command with its text parameters; throws std::runtime_error with the server's words
// when it fails.
PlainResult ExecPlain(PGconn* conn, const char* sql, const std::vector<QByteArray>& parameters);

// The first value of a query's first row; empty when it has none.
QString FirstValue(PGconn* conn, const char* sql, const std::vector<QByteArray>& parameters = {});
// How many customers the server holds, noted among the benchmark's figures.
int ServerCustomers(benchmark::State& state, const QString& server);

// The physical limit of a server fetch: one PQexecParams, then every value read as text.
TextRead ReadAsText(PGconn* conn, const char* sql, const std::vector<QByteArray>& parameters = {});

// A data set whose connection opens the server (QUOTE_DATABASE names it while the connection
// opens), its text set, still closed.
QueryOnFile QueryOnServer(const QString& connection, const QString& sql);

}  // namespace bench
