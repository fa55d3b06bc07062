/*
 * Gives the launcher Main's application names and Qt translations, and builds its notices with a
 * fixed title and a single OK button.
 */
#include "Launcher.h"

#include <QApplication>

#include "furniture/QtTranslations.h"

namespace launcher {

void ActAsMain(QApplication& app) {
    QApplication::setOrganizationName(QStringLiteral("SampleQuotation"));
    QApplication::setApplicationName(QStringLiteral("Main"));
    InstallMainQtTranslations(app);
}

NoticeBox::NoticeBox(Icon icon, const QString& text)
    : QMessageBox(icon, QStringLiteral("樣品報價系統"), text, QMessageBox::Ok) {}

}  // namespace launcher
