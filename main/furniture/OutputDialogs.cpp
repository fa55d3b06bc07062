/*
 * Runs the modal print preview and the save dialog behind a replaceable service object. The
 * preview leaves all drawing to the caller's function, and the save dialog only settles a path and
 * writes nothing.
 */
#include "furniture/OutputDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "furniture/InstalledService.h"

OutputDialogs::OutputDialogs(QObject* parent) : QObject(parent) {}

OutputDialogs& OutputDialogs::current() {
    return CurrentService<OutputDialogs>();
}

void OutputDialogs::install(OutputDialogs* dialogs) {
    InstallService(dialogs);
}

void OutputDialogs::Preview(QWidget* parent, const QString& title, const QPageSize& paper,
                            const std::function<void(QPagedPaintDevice&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setPageSize(paper);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title);
    // The preview may ask for its pages more than once, so paint must be repeatable. Capturing it
    // by reference holds because exec() blocks until the dialog closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* target) { paint(*target); });
    preview.exec();
}

QString OutputDialogs::SaveFileName(QWidget* parent, const QString& suggested) {
    QString path = QFileDialog::getSaveFileName(
        parent, QString(), QDir::current().filePath(suggested), QStringLiteral("Excel (*.xlsx)"));
    // "Q1.XLSX" stays, "Q1" becomes "Q1.xlsx", and a cancelled, empty path stays empty.
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        path += QLatin1String(".xlsx");
    }
    return path;
}
