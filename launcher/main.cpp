// quote-launcher: how the desktop menu starts Main. Main works on data.mdb in the current
// folder and never creates it; a program started from a menu has no folder of its own. This
// launcher changes to the user's data folder (QStandardPaths::AppDataLocation, e.g.
// ~/.local/share/SampleQuotation/Main), on the first start copies the installed starter
// data.mdb there and says so (unless the workstation works on the office's server), then
// becomes Main.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>
#include <stdexcept>

#include "Launcher.h"
#include "StarterDatabase.h"
#include "engine/DatabaseError.h"
#include "engine/ServerConnection.h"

namespace {

// A platform nobody looks at (offscreen, in tests) gets the notice on standard output only.
void Tell(QMessageBox::Icon icon, const QString& text) {
    QTextStream(icon == QMessageBox::Critical ? stderr : stdout) << text << Qt::endl;
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        launcher::NoticeBox(icon, text).exec();
    }
}

// A workstation pointed at the office's server gets no file of its own, also when the setting
// cannot be used: Main then says why, and nothing goes to a local file meanwhile.
bool ServerConfigured() {
    try {
        return ConfiguredServerConnection().has_value();
    } catch (const EDatabaseError&) {
        return true;
    }
}

// Returns the folder to start Main in, or an empty text when the clerk was told why not.
QString PrepareDataFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString starter =
        QDir(QApplication::applicationDirPath()).filePath(QStringLiteral(QUOTE_STARTER_RELATIVE));
    if (ServerConfigured()) {
        return QDir().mkpath(folder) ? folder : QString();
    }
    try {
        if (launcher::PlaceStarterDatabase(starter, folder) == launcher::Placed::Copied) {
            Tell(QMessageBox::Information,
                 QStringLiteral("第一次啟動：已在 %1 建立資料檔 data.mdb，內含範例資料。")
                     .arg(QDir::toNativeSeparators(folder)));
        }
    } catch (const std::runtime_error& error) {
        Tell(QMessageBox::Critical, QString::fromStdString(error.what()));
        return {};
    }
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    QString folder;
    QByteArray mainProgram;
    {
        QApplication app(argc, argv);
        launcher::ActAsMain(app);
        folder = PrepareDataFolder();
        mainProgram = QFile::encodeName(QDir(QApplication::applicationDirPath()).filePath("Main"));
    }
    if (folder.isEmpty() || chdir(QFile::encodeName(folder).constData()) != 0) {
        return 1;
    }
    argv[0] = mainProgram.data();
    execv(mainProgram.constData(), argv);
    QTextStream(stderr) << "quote-launcher: cannot start " << mainProgram << Qt::endl;
    return 1;
}
