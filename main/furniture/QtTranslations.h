#pragma once
// The texts Qt itself supplies (the prompts' OK and Cancel, the text boxes' editing menu, the
// MDI windows' system menu) in the programs' language, from the translations Qt ships; none are
// written by hand.
//
//   QApplication app(argc, argv);
//   InstallMainQtTranslations(app);                       // Main and its launcher
//   InstallQtTranslations(app, QStringLiteral("zh_CN"));  // Brelko

class QCoreApplication;
class QString;

// Loads qtbase_<localeName>.qm from Qt's translations folder and installs it on the application,
// which owns it. False, with Qt's English texts left in place, when the file is missing.
bool InstallQtTranslations(QCoreApplication& app, const QString& localeName);

// Traditional Chinese (zh_TW), the language of Main and of the launcher that starts it.
bool InstallMainQtTranslations(QCoreApplication& app);
