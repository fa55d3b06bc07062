#pragma once
// A folder made the current one while the guard lives, so that a window or a connection built
// meanwhile opens that folder's "data.mdb"; the previous current folder comes back after.
// Throws std::runtime_error when the folder cannot be entered.
//
//   {
//       const testsupport::InFolder inFolder(folder);
//       window = std::make_unique<TCustFrm>(nullptr, databases);
//   }

#include <QDir>
#include <QString>
#include <stdexcept>

namespace testsupport {

class InFolder {
  public:
    explicit InFolder(const QString& folder) : previous_(QDir::currentPath()) {
        if (folder.isEmpty() || !QDir::setCurrent(folder)) {
            throw std::runtime_error("cannot enter the folder " + folder.toStdString());
        }
    }
    ~InFolder() { QDir::setCurrent(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    QString previous_;
};

}  // namespace testsupport
