/*
 * Loads Qt's own translation file for a locale and installs it on the application.
 */
#include "furniture/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>
#include <memory>

bool InstallQtTranslations(QCoreApplication& app, const QString& localeName) {
    // The unique_ptr frees the translator when loading fails; after success the application is its
    // parent, and release() prevents a second delete.
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_") + localeName, folder)) {
        return false;
    }
    translator->setParent(&app);  // the application keeps it for as long as it runs
    return QCoreApplication::installTranslator(translator.release());
}

bool InstallMainQtTranslations(QCoreApplication& app) {
    return InstallQtTranslations(app, QStringLiteral("zh_TW"));
}
