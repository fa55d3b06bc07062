#pragma once
// Makes a locale the default for as long as the guard lives, as a workstation's regional
// settings would.

#include <QLocale>

namespace testsupport {

class LocaleGuard {
  public:
    explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(previous_); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

  private:
    QLocale previous_;
};

// Workstations the programs must behave the same on: the C locale common on Linux, and
// regional settings that write dates day first, month first and year first.
inline QList<QLocale> WorkstationLocales() {
    return {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
            QLocale(QLocale::English, QLocale::UnitedStates),
            QLocale(QLocale::Chinese, QLocale::Taiwan)};
}

}  // namespace testsupport
