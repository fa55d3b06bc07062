#pragma once
// Running the independent readers of what the output floor writes: poppler's pdftotext and
// pdftoppm, and Debian's Python with openpyxl and its csv module.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace outputtest {

// The program's standard output; a failed assertion when it did not finish well.
inline QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
        << process.readAllStandardError().toStdString();
    return output;
}

// The text of a PDF, its pages separated by form feeds.
inline QStringList PdfPages(const QString& path) {
    QStringList pages =
        Run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).split(QLatin1Char('\f'));
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

// Debian's own Python, where python3-openpyxl is installed.
inline const QString kPython = QStringLiteral("/usr/bin/python3");

// Every row of a file as JSON, read by tests/output/read_back.py.
inline QString ReadBack(const QString& kind, const QString& path) {
    return Run(kPython, {QStringLiteral(QUOTE_READ_BACK_SCRIPT), kind, path});
}

}  // namespace outputtest
