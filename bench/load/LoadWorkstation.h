#pragma once
// One simulated workstation of the load benchmark, a process of its own on the database that
// QUOTE_DATABASE names, working through the data layer as the customer window does: one
// connection, the query "select * from customer", Append/Edit/Post/Delete.
//
// It opens the query, says "ready" on standard output and waits for "go" on standard input;
// then, until its time is up, each round searches anew (Close, Open), adds a customer of its
// own, changes one of the shared rows from what it just read, and deletes the oldest of its
// own customers once it holds more than a few. Everything acknowledged goes to its journal
// (LoadJournal.h); it says "done" at the end.

#include <QString>

namespace load {

struct WorkstationPlan {
    QString tag;     // a word of its own, in every token it writes
    int number = 1;  // 1..99, in the numbers of the customers it adds
    int seconds = 60;
    int sharedRows = 5;
    int pauseMs = 0;  // the longest pause between two rounds (a random share of it)
    QString journal;
};

// The process's exit status: 0 when it ran its time, 1 when its connection failed.
int RunWorkstation(const WorkstationPlan& plan);

}  // namespace load
