#include "data/engine/ServerConnection.h"

#include <QSettings>

std::optional<QString> ConfiguredServerConnection() {
    const QString fromEnvironment = qEnvironmentVariable(kServerConnectionVariable).trimmed();
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    // Named explicitly, not taken from the application: Main sets no organisation, and every
    // program of the firm reads the same one setting.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                             QString::fromLatin1(kSettingsOrganisation));
    const QString fromSettings = settings.value(kServerConnectionKey).toString().trimmed();
    if (!fromSettings.isEmpty()) {
        return fromSettings;
    }
    return std::nullopt;
}
