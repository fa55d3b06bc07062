#pragma once
// Rounds of a writer killed with SIGKILL at a random moment, on whichever database its
// environment names. After each kill `settle` runs (the file's integrity check, or waiting
// until the server has let the killed session go) and the rows `readRows` returns must hold
// every write the writer had been told was done, nothing written only in part, and at most the
// one write in flight besides. Fails the running test otherwise; returns the writes the
// writers acknowledged.
//
//   const int writes = reliability::RunKillRounds({.folder = work.path(), .seed = 7,
//       .kills = 100, .settle = [&](int) { ... }, .readRows = [&] { return ReadRows(...); }});

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace reliability {

struct KillRounds {
    QString folder;  // the writer's current folder
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::uint32_t seed = 0;
    int kills = 0;
    std::function<void(int kill)> settle;
    std::function<std::vector<QStringList>()> readRows;  // WrittenColumns() of every row
};

int RunKillRounds(const KillRounds& rounds);

}  // namespace reliability
