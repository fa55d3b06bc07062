/*
 * Opens a window's data in two separately guarded steps, and deletes only direct child widgets
 * because each deletes its own descendants.
 */
#include "windowkit/WindowData.h"

#include <QWidget>

#include "data/TADOConnection.h"
#include "data/TCustomADODataSet.h"
#include "windowkit/CommandGuard.h"

void OpenAtWindowCreation(TADOConnection& connection, TCustomADODataSet& dataSet) {
    RunGuarded([&] { connection.Open(); });
    RunGuarded([&] { dataSet.Open(); });
}

void DeleteControlsBeforeData(QWidget& window) {
    qDeleteAll(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}
