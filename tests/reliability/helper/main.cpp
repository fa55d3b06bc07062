// reliability_helper <folder> <mode> [arguments]: see HelperModes.h.
#include <unistd.h>

#include <QDir>
#include <cstdio>

#include "data/QueryCatalogue.h"
#include "engine/DatabaseError.h"
#include "engine/Databases.h"
#include "helper/HelperModes.h"

namespace helper {

void Say(const QString& line) {
    // One event, one line: a message of several lines is joined with blanks.
    const QByteArray bytes = (QString(line).replace('\n', ' ') + '\n').toUtf8();
    // A write to a pipe may take only part of the bytes, so the loop resumes from the count
    // already written until the whole line is out.
    std::size_t written = 0;
    while (written < static_cast<std::size_t>(bytes.size())) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + written,
                                  static_cast<std::size_t>(bytes.size()) - written);
        if (n <= 0) {
            // _exit ends the process at once, without destructors or exit handlers, so no mode
            // goes on working after an event it could not report.
            _exit(3);  // the test stopped listening
        }
        written += static_cast<std::size_t>(n);
    }
}

CustomerQuery MakeCustomerQuery() {
    // The connection is built on the Databases object, so that one comes first. Holding it by
    // pointer keeps its address unchanged when the struct is moved, and members are destroyed in
    // reverse order: query, connection, databases.
    CustomerQuery made{std::make_unique<Databases>(Databases::Choose()), nullptr,
                       std::make_unique<TADOQuery>()};
    made.connection = std::make_unique<TADOConnection>(*made.databases);
    made.connection->SetConnectionString(Connections::kReadWrite);
    made.connection->SetMode(TConnectMode::cmReadWrite);
    made.query->setObjectName("ADOQuery1");
    made.query->SetConnection(made.connection.get());
    made.query->SQL().Add("select * from customer");
    return made;
}

}  // namespace helper

int main(int argc, char** argv) {
    // The modes open data.mdb by relative path, so the folder must be current before any of them
    // runs. Testing argc first keeps argv[1] from being read when it is absent.
    if (argc < 3 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: reliability_helper <folder> <mode> [arguments]\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[2]);
    QStringList args;
    // Mode arguments count from zero: "<folder> contend w1 50" gives args {"w1", "50"}.
    for (int i = 3; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    try {
        if (mode == "writer") {
            return helper::RunWriter(args);
        }
        if (mode == "contend") {
            return helper::RunContend(args);
        }
        if (mode == "clerk") {
            return helper::RunClerk(args);
        }
        if (mode == "window") {
            return helper::RunWindow(args);
        }
        if (mode == "main") {
            return helper::RunMain(args);
        }
        if (mode == "hold-lock") {
            return helper::RunHoldLock(args);
        }
    } catch (const EDatabaseError& e) {
        helper::Say("E " + e.message());
        return 1;
    }
    std::fprintf(stderr, "unknown mode\n");
    return 2;
}
