/*
 * Shows command errors through the current prompt service, and opens a connection before its data
 * set, each guarded separately.
 */
#include "furniture/CommandGuard.h"

#include "data/TADOConnection.h"
#include "data/TCustomADODataSet.h"
#include "furniture/Prompts.h"

void ShowCommandError(const QString& message) {
    PromptService::current().ShowError(message);
}

void OpenAtWindowCreation(TADOConnection& connection, TCustomADODataSet& dataSet) {
    RunGuarded([&] { connection.Open(); });
    RunGuarded([&] { dataSet.Open(); });
}
