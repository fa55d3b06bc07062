#pragma once
// What the launcher shares with the Main it starts: the application's name, so that its data
// folder is Main's, and Main's language for the texts Qt itself supplies, such as the button of
// the notice that tells the clerk about the first start.
//
//   QApplication app(argc, argv);
//   launcher::ActAsMain(app);
//   launcher::NoticeBox(QMessageBox::Information, text).exec();

#include <QMessageBox>

class QApplication;

namespace launcher {

// Names the application as Main (QStandardPaths::AppDataLocation is then Main's data folder)
// and installs Qt's Traditional Chinese texts as Main does.
void ActAsMain(QApplication& app);

// A box that tells the clerk a text under Main's title, with its one button OK.
class NoticeBox : public QMessageBox {
    Q_OBJECT
  public:
    NoticeBox(Icon icon, const QString& text);
};

}  // namespace launcher
