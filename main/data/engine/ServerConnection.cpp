#include "data/engine/ServerConnection.h"

#include <QFile>
#include <QSettings>

#include "data/engine/DatabaseError.h"
#include "data/engine/postgresql/PgConnect.h"

namespace {

struct Setting {
    QString file;
    QString value;
};

// A value QSettings wrote itself comes in double quotes, with \" and \\ inside.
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

// The connection line of a settings file, as written. QSettings' own reading would take a
// value with commas for a list and cut it at a ';', and a connection string may hold both
// ("host=a,b" names a standby server, "options=-c x=1;...").
std::optional<Setting> ReadSetting(const QString& path, const char* settingKey) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    const QString key = QString::fromLatin1(settingKey);
    const QString section = key.section('/', 0, 0);
    const QString name = key.section('/', 1);
    QString current;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            current = line.mid(1, line.size() - 2).trimmed();
        } else if (const qsizetype equals = line.indexOf('=');
                   equals > 0 && current == section && line.left(equals).trimmed() == name) {
            return Setting{path, Unquoted(line.mid(equals + 1).trimmed())};
        }
    }
    return std::nullopt;
}

// The user's settings, else those of every user of the machine (where QSettings looks too).
std::optional<Setting> FindSetting(const char* key) {
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        const QSettings settings(QSettings::NativeFormat, scope,
                                 QString::fromLatin1(kSettingsOrganisation));
        if (std::optional<Setting> found = ReadSetting(settings.fileName(), key)) {
            return found;
        }
    }
    return std::nullopt;
}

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
