#pragma once
// Makes a locale the default for as long as the guard lives, as a workstation's regional
// settings would: Qt's default locale, and on request the C library's as well (what libraries
// below Qt format numbers with). What was in force before comes back when the guard goes.
//
//   testsupport::LocaleGuard qt(QLocale(QLocale::German, QLocale::Germany));
//   testsupport::LocaleGuard both(testsupport::CLibraryLocale{"de_DE.UTF-8"});
//   ASSERT_TRUE(both.active()) << "the system lacks the locale";

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <clocale>
#include <optional>

namespace testsupport {

// A locale of the C library by its name ("C", "de_DE.UTF-8"). When the system lacks it, it is
// looked for in `fallbackFolder` (a LOCPATH folder a build generated it into), if one is given.
struct CLibraryLocale {
    QByteArray name;
    QByteArray fallbackFolder = {};
};

class LocaleGuard {
  public:
    explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    // The C library's locale, and Qt's default in its language and country.
    explicit LocaleGuard(const CLibraryLocale& locale)
        : previousCLocale_(std::setlocale(LC_ALL, nullptr)) {
        active_ = std::setlocale(LC_ALL, locale.name.constData()) != nullptr;
        if (!active_ && !locale.fallbackFolder.isEmpty()) {
            qputenv("LOCPATH", locale.fallbackFolder);
            active_ = std::setlocale(LC_ALL, locale.name.constData()) != nullptr;
            qunsetenv("LOCPATH");
        }
        QLocale::setDefault(QLocale(QString::fromLatin1(locale.name).section('.', 0, 0)));
    }
    ~LocaleGuard() {
        if (previousCLocale_) {
            std::setlocale(LC_ALL, previousCLocale_->constData());
        }
        QLocale::setDefault(previous_);
    }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

    // Whether the locale asked for is in force: false when the C library had no such locale.
    bool active() const { return active_; }

  private:
    QLocale previous_;
    std::optional<QByteArray> previousCLocale_;
    bool active_ = true;
};

// Workstations the programs must behave the same on: the C locale common on Linux, and
// regional settings that write dates day first, month first and year first.
inline QList<QLocale> WorkstationLocales() {
    return {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
            QLocale(QLocale::English, QLocale::UnitedStates),
            QLocale(QLocale::Chinese, QLocale::Taiwan)};
}

}  // namespace testsupport
