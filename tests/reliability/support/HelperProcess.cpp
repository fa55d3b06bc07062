/*
 * Starts the helper and cuts its standard output into lines. Bytes gather in buffered_, from which
 * WaitForLine takes the first complete line and Lines all of them, so each line is handed out
 * once. Text is decoded only up to a line end, so a character split between two reads stays whole.
 */
#include "support/HelperProcess.h"

#include <stdexcept>

namespace reliability {

HelperProcess::HelperProcess(const QString& folder, const QStringList& modeAndArgs,
                             const QProcessEnvironment& environment) {
    process_.setProcessEnvironment(environment);
    process_.start(QUOTE_RELIABILITY_HELPER, QStringList{folder} + modeAndArgs);
    if (!process_.waitForStarted(10000)) {
        throw std::runtime_error("cannot start the reliability helper");
    }
}

HelperProcess::~HelperProcess() {
    if (process_.state() != QProcess::NotRunning) {
        Kill();
    }
}

QString HelperProcess::WaitForLine(int timeoutMs) {
    while (!buffered_.contains('\n')) {
        // A child that has ended may still have unread output, so only an ended child with nothing
        // left gives up here.
        if (process_.state() == QProcess::NotRunning && process_.bytesAvailable() == 0) {
            return {};
        }
        // The timeout covers each wait for more bytes, not the whole call: a line arriving in
        // pieces can take longer.
        if (!process_.waitForReadyRead(timeoutMs) && process_.bytesAvailable() == 0) {
            return {};
        }
        buffered_ += process_.readAllStandardOutput();
    }
    const qsizetype end = buffered_.indexOf('\n');
    const QString line = QString::fromUtf8(buffered_.left(end));
    buffered_.remove(0, end + 1);
    return line;
}

void HelperProcess::Send(const QString& line) {
    process_.write((line + '\n').toUtf8());
    process_.waitForBytesWritten(10000);
}

void HelperProcess::Kill() {
    process_.kill();  // SIGKILL
    // Waiting for the end lets a following Lines return all that the child wrote before it died.
    process_.waitForFinished(10000);
}

bool HelperProcess::WaitForExit(int timeoutMs) {
    // waitForFinished also returns false for a process that has already ended, so the state
    // decides.
    return process_.waitForFinished(timeoutMs) || process_.state() == QProcess::NotRunning;
}

bool HelperProcess::ExitedNormally() const {
    return process_.state() == QProcess::NotRunning &&
           process_.exitStatus() == QProcess::NormalExit;
}

int HelperProcess::ExitCode() const {
    return process_.exitCode();
}

QStringList HelperProcess::Lines() {
    buffered_ += process_.readAllStandardOutput();
    // An unfinished last line stays in the buffer: "I 7 0\nU 7" gives "I 7 0" and keeps "U 7".
    const qsizetype end = buffered_.lastIndexOf('\n');
    if (end < 0) {
        return {};
    }
    const QString complete = QString::fromUtf8(buffered_.left(end));
    buffered_.remove(0, end + 1);
    return complete.split('\n');
}

QString HelperProcess::ErrorOutput() {
    return QString::fromUtf8(process_.readAllStandardError());
}

QProcessEnvironment EnvironmentWith(const QString& name, const QString& value) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(name, value);
    return environment;
}

}  // namespace reliability
