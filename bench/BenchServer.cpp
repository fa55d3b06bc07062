/*
 * Gives benchmarks a PostgreSQL server to run on, both through plain libpq and through the data
 * layer. The connection string comes from the environment; a benchmark checks it first, then
 * connects, and the reading helpers send their SQL through ExecPlain, which turns failures into
 * exceptions. The data layer takes its server from another environment variable, so that one is
 * set just while a data set is being constructed.
 */
#include "BenchServer.h"

#include <stdexcept>

#include "engine/ServerConnection.h"

namespace bench {

namespace {

// Sets an environment variable while it lives and puts back what it held.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const QString& value)
        : name_(name), hadValue_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
        qputenv(name, value.toUtf8());
    }
    // An unset variable and an empty one both read as an empty array, so hadValue_ decides between
    // restoring and removing.
    ~ScopedVariable() { hadValue_ ? qputenv(name_, previous_) : qunsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    bool hadValue_;
    QByteArray previous_;
};

}  // namespace

std::optional<QString> BenchServer() {
    const QString connection = qEnvironmentVariable(kBenchServerVariable);
    return connection.isEmpty() ? std::nullopt : std::optional<QString>(connection);
}

// SkipWithError marks the benchmark but does not leave it, so the caller must return when it gets
// nothing.
std::optional<QString> ServerOrSkip(benchmark::State& state) {
    std::optional<QString> server = BenchServer();
    if (!server) {
        state.SkipWithError(
            "no server: QUOTE_BENCH_SERVER names none (scripts/run-benchmarks.sh starts one)");
    }
    return server;
}

PlainConn ConnectPlain(const QString& connection) {
    // PQconnectdb gives back an object for a refused connection too. Owning it before the check
    // lets the message be read and the object still be released by the throw.
    PlainConn conn(PQconnectdb(connection.toUtf8().constData()));
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        throw std::runtime_error(std::string("cannot connect: ") + PQerrorMessage(conn.get()));
    }
    return conn;
}

PlainResult ExecPlain(PGconn* conn, const char* sql, const std::vector<QByteArray>& parameters) {
    std::vector<const char*> values;
    // These pointers borrow from parameters, which outlives the call. Values go as zero-terminated
    // text, so no lengths are passed, and an empty array arrives as an empty string, not as NULL.
    values.reserve(parameters.size());
    for (const QByteArray& parameter : parameters) {
        values.push_back(parameter.constData());
    }
    PlainResult result(PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0));
    // A null result also reports an error status here, so it ends in the throw.
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        throw std::runtime_error(PQerrorMessage(conn));
    }
    return result;
}

QString FirstValue(PGconn* conn, const char* sql, const std::vector<QByteArray>& parameters) {
    const PlainResult result = ExecPlain(conn, sql, parameters);
    // PQgetvalue gives an empty string for SQL NULL, so a NULL and a missing row look alike to the
    // caller.
    return PQntuples(result.get()) > 0 ? QString::fromUtf8(PQgetvalue(result.get(), 0, 0))
                                       : QString();
}

int ServerCustomers(benchmark::State& state, const QString& server) {
    const int customers =
        FirstValue(ConnectPlain(server).get(), "SELECT count(*) FROM customer").toInt();
    state.counters["customers"] = customers;
    return customers;
}

TextRead ReadAsText(PGconn* conn, const char* sql, const std::vector<QByteArray>& parameters) {
    // The whole result is in memory before the loops start; they only touch each value. A NULL
    // adds zero bytes.
    const PlainResult result = ExecPlain(conn, sql, parameters);
    TextRead read;
    const int rows = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    for (int r = 0; r < rows; ++r) {
        ++read.rows;
        for (int c = 0; c < columns; ++c) {
            benchmark::DoNotOptimize(PQgetvalue(result.get(), r, c));
            read.textBytes += static_cast<std::size_t>(PQgetlength(result.get(), r, c));
        }
    }
    return read;
}

QueryOnFile QueryOnServer(const QString& connection, const QString& sql) {
    // The QueryOnFile constructor opens the connection, and this object is destroyed after the
    // returned one is built, so the old value comes back only once the server has been chosen.
    const ScopedVariable server(kServerConnectionVariable, connection);
    // The connection opens here, on the server; the file's name is never looked at.
    return QueryOnFile(QStringLiteral("data.mdb"), sql);
}

}  // namespace bench
