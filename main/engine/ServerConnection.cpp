#include "engine/ServerConnection.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include "engine/DatabaseError.h"
#include "engine/postgresql/PgConnect.h"

namespace {

struct Setting {
    QString file;
    QString value;
};

// A value QSettings wrote itself comes in double quotes, with \" and \\ inside (its other
// escapes never stand in a connection string).
QString Unquoted(const QString& value) {
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"')) {
        return value;
    }
    QString text;
    for (qsizetype i = 1; i < value.size() - 1; ++i) {
        if (value[i] == '\\' && i + 1 < value.size() - 1) {
            ++i;
        }
        text += value[i];
    }
    return text;
}

// A setting's line in a settings file, as written; the last one when the file has several, as
// QSettings takes it. QSettings' own reading would take a value with commas for a list and cut
// it at a ';', and a connection string may hold both ("host=a,b" names a standby server,
// "options=-c x=1;..."). A file that is there but cannot be read is refused: it may hold the
// office's setting.
std::optional<Setting> ReadSetting(const QString& path, const char* settingKey) {
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw EDatabaseError(QStringLiteral("The settings file %1 cannot be read: %2")
                                 .arg(path, file.errorString()));
    }
    const QString key = QString::fromLatin1(settingKey);
    const QString section = key.section('/', 0, 0);
    const QString name = key.section('/', 1);
    QString current;
    std::optional<Setting> found;
    for (bool first = true; !file.atEnd(); first = false) {
        QString line = QString::fromUtf8(file.readLine());
        if (first && line.startsWith(QChar(0xFEFF))) {
            line.remove(0, 1);  // a byte-order mark some editors write
        }
        line = line.trimmed();
        if (line.startsWith('[') && line.indexOf(']') > 0) {
            current = line.mid(1, line.indexOf(']') - 1).trimmed();
        } else if (const qsizetype equals = line.indexOf('=');
                   equals > 0 && current == section && line.left(equals).trimmed() == name) {
            found = Setting{path, Unquoted(line.mid(equals + 1).trimmed())};
        }
    }
    return found;
}

// The user's settings, else those of every user of the machine, in each folder of the
// machine's configuration path in turn (where QSettings looks too).
std::optional<Setting> FindSetting(const char* key) {
    const QString name = QString::fromLatin1(kSettingsOrganisation) + QStringLiteral(".conf");
    QStringList files{QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                QString::fromLatin1(kSettingsOrganisation))
                          .fileName()};
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (qsizetype i = 1; i < folders.size(); ++i) {  // the first is the user's own
        files << QDir(folders[i]).filePath(name);
    }
    for (const QString& file : files) {
        if (std::optional<Setting> found = ReadSetting(file, key)) {
            return found;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> ConfiguredSetting(const char* key) {
    const std::optional<Setting> setting = FindSetting(key);
    return setting ? std::optional<QString>(setting->value) : std::nullopt;
}

namespace {

// A setting that is there but cannot be used stops every connection: the office's data must
// never go to a local file instead, unnoticed.
[[noreturn]] void Refuse(const Setting& setting, const QString& why,
                         const char* key = kServerConnectionKey) {
    throw EDatabaseError(
        QStringLiteral("The setting %1 in %2 %3").arg(QLatin1String(key), setting.file, why));
}

QString Checked(const Setting& setting) {
    if (setting.value.isEmpty()) {
        Refuse(setting, QStringLiteral("is empty: write the server's connection string after it, "
                                       "or remove the line to work on data.mdb"));
    }
    const std::optional<std::vector<ConnectionWord>> words = ConnectionWords(setting.value);
    if (!words) {
        Refuse(setting, QStringLiteral("is not a PostgreSQL connection string (key=value words "
                                       "or a postgresql:// address)"));
    }
    for (const ConnectionWord& word : *words) {
        if (word.secret) {
            Refuse(setting, QStringLiteral("holds a %1, which a settings file must not keep: "
                                           "put it in ~/.pgpass (host:port:database:user:"
                                           "password, mode 0600) and take it out of the setting")
                                .arg(word.keyword));
        }
    }
    return setting.value;
}

}  // namespace

std::optional<QString> ConfiguredServerConnection() {
    const QString fromEnvironment = qEnvironmentVariable(kServerConnectionVariable).trimmed();
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    // Named explicitly, not taken from the application: Main sets no organisation, and every
    // program of the firm reads the same one setting.
    if (const std::optional<Setting> setting = FindSetting(kServerConnectionKey)) {
        return Checked(*setting);
    }
    return std::nullopt;
}

std::chrono::seconds ConfiguredServerWait() {
    const std::optional<Setting> setting = FindSetting(kServerWaitKey);
    if (!setting) {
        return kDefaultServerWait;
    }
    bool number = false;
    const int seconds = setting->value.toInt(&number);
    if (!number || seconds < 1 || seconds > 3600) {
        Refuse(*setting, QStringLiteral("is not a number of seconds from 1 to 3600"),
               kServerWaitKey);
    }
    return std::chrono::seconds(seconds);
}
