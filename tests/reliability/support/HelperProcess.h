#pragma once
// The reliability helper as a child process of a test: started in a folder with a mode, read
// line by line, killed with SIGKILL at a moment the test picks.
//
//   HelperProcess writer(dir, {"writer", "42"});
//   writer.WaitForLine();           // "ready"
//   writer.Kill();                  // SIGKILL, then waits for the end
//   writer.Lines();                 // everything it reported before it died
//
// A child on a server database gets the connection in its environment:
//   HelperProcess clerk(dir, {"window"}, EnvironmentWith("QUOTE_DATABASE", connection));
//   clerk.Send("append S900");      // a line on its standard input

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace reliability {

class HelperProcess {
  public:
    HelperProcess(
        const QString& folder, const QStringList& modeAndArgs,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~HelperProcess();  // kills it when it still runs
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // The next line it reports; empty when it ends or says nothing within the time.
    QString WaitForLine(int timeoutMs = 10000);
    // Writes one line to its standard input.
    void Send(const QString& line);
    void Kill();
    // Waits for it to end by itself; false when it is still running after the time.
    bool WaitForExit(int timeoutMs);
    bool ExitedNormally() const;  // ended by itself, not by a signal
    int ExitCode() const;
    // Every line it reported since the last WaitForLine (all of them once it has ended).
    QStringList Lines();
    QString ErrorOutput();

  private:
    QProcess process_;
    QByteArray buffered_;
};

// This process's environment with one variable set, for a child.
QProcessEnvironment EnvironmentWith(const QString& name, const QString& value);

}  // namespace reliability
