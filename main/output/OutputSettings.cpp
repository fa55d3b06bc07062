/*
 * Reads the output settings by key and fills one plain struct. A key that is not configured
 * becomes an empty text, so the toolbar stays off, the paper is A4 and the letterhead fields are
 * empty.
 */
#include "output/OutputSettings.h"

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
    // An empty or unknown name ends here too.
    return QPageSize(QPageSize::A4);
}

QString Setting(const char* key) {
    return ConfiguredSetting(key).value_or(QString());
}

}  // namespace

OutputSettings ReadOutputSettings() {
    OutputSettings output;
    // Only "true", in any letter case, switches it on; "1" or "yes" does not.
    output.toolbar = Setting("output/toolbar").trimmed().toLower() == QLatin1String("true");
    output.letterhead = {Setting("output/firm_name"), Setting("output/firm_address"),
                         Setting("output/firm_phone"), Setting("output/logo")};
    output.paper = PaperNamed(Setting("output/paper"));
    return output;
}
