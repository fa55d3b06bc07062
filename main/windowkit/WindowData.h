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
