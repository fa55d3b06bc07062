#include "windowkit/WindowData.h"

#include "data/TADOConnection.h"
#include "data/TCustomADODataSet.h"
#include "windowkit/CommandGuard.h"

void OpenAtWindowCreation(TADOConnection& connection, TCustomADODataSet& dataSet) {
    RunGuarded([&] { connection.Open(); });
    RunGuarded([&] { dataSet.Open(); });
}
