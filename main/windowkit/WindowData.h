#pragma once
// The "connect, then open" step every window takes on its data holder as it is built:
//
//   OpenAtWindowCreation(data.ADOConnection1, data.ADOQuery1);

class TADOConnection;
class TCustomADODataSet;

// A window's connection and its first data set open while the window is built: each failure
// is shown on its own and the window opens all the same (the data set tries to connect again
// when the connection failed).
void OpenAtWindowCreation(TADOConnection& connection, TCustomADODataSet& dataSet);

class QWidget;

// A window goes controls first: its child widgets are deleted before the data holder they show,
// so no control wakes to a data set being taken apart. Called first in a window's destructor.
void DeleteControlsBeforeData(QWidget& window);
