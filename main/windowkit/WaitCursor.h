#pragma once
// The program's wait cursor over all its windows while a command waits for the server: handed
// to the database choice in main() as its wait notice (WaitNotice.h).
//
//   Databases databases = Databases::Choose(ShowWaitCursor);

void ShowWaitCursor(bool waiting);
