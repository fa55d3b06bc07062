// QuoteReport: a quotation as PDF, spreadsheet or CSV, and the customer register as spreadsheet
// or CSV, from the database Main uses (see ReportCommand.h).
#include <QGuiApplication>
#include <QTextStream>

#include "ReportCommand.h"
#include "engine/Databases.h"

int main(int argc, char* argv[]) {
    // A command of the shell: it draws its pages without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    Databases databases = Databases::Choose();
    QStringList arguments = QGuiApplication::arguments();
    arguments.removeFirst();
    const ReportOutcome outcome = RunReport(arguments, databases);
    if (!outcome.message.isEmpty()) {
        QTextStream(stderr) << outcome.message << Qt::endl;
    }
    return outcome.exitStatus;
}
