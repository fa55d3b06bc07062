#include "output/OutputSettings.h"

#include <QSettings>

#include "engine/ServerConnection.h"

namespace {

QPageSize PaperNamed(const QString& name) {
    const QString paper = name.trimmed().toUpper();
    if (paper == QLatin1String("A5")) {
        return QPageSize(QPageSize::A5);
    }
    if (paper == QLatin1String("B5")) {
        return QPageSize(QPageSize::B5);
    }
    if (paper == QLatin1String("LETTER")) {
        return QPageSize(QPageSize::Letter);
    }
    if (paper == QLatin1String("LEGAL")) {
        return QPageSize(QPageSize::Legal);
    }
    return QPageSize(QPageSize::A4);
}

}  // namespace

OutputSettings ReadOutputSettings() {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLatin1(kSettingsOrganisation));
    settings.beginGroup(QStringLiteral("output"));
    OutputSettings output;
    output.toolbar = settings.value(QStringLiteral("toolbar")).toString().trimmed().toLower() ==
                     QLatin1String("true");
    output.letterhead = {settings.value(QStringLiteral("firm_name")).toString(),
                         settings.value(QStringLiteral("firm_address")).toString(),
                         settings.value(QStringLiteral("firm_phone")).toString(),
                         settings.value(QStringLiteral("logo")).toString()};
    output.paper = PaperNamed(settings.value(QStringLiteral("paper")).toString());
    return output;
}
