#pragma once
// The print preview and the save dialog as a test answers them: the preview's pages are drawn
// into a PDF file the test reads (by Qt Gui's own writer, the printer's pages being the same), and
// the save dialog names the file the test chose. Also the firm's setting that turns the windows'
// print and spreadsheet buttons on.

#include <QFile>
#include <QPdfWriter>
#include <QSettings>
#include <QString>

#include "engine/ServerConnection.h"
#include "furniture/OutputDialogs.h"

namespace testsupport {

class RecordingOutputDialogs : public OutputDialogs {
  public:
    RecordingOutputDialogs(QString previewPdf, QString savePath)
        : previewPdf_(std::move(previewPdf)), savePath_(std::move(savePath)) {}

    void Preview(QWidget*, const QString& title, const QPageSize& paper,
                 const std::function<void(QPagedPaintDevice&)>& paint) override {
        titles << title;
        QPdfWriter pages(previewPdf_);
        pages.setResolution(300);
        pages.setPageSize(paper);
        pages.setPageMargins(QMarginsF(0, 0, 0, 0));
        paint(pages);
    }
    QString SaveFileName(QWidget*, const QString& suggested) override {
        suggestions << suggested;
        return savePath_;
    }

    QStringList titles;       // of each preview shown
    QStringList suggestions;  // of each save dialog shown

  private:
    QString previewPdf_;
    QString savePath_;
};

// Writes [output] toolbar=true into the settings file of a folder that QSettings now reads.
inline void TurnOnOutputToolbar(const QString& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLatin1(kSettingsOrganisation));
    settings.setValue(QStringLiteral("output/toolbar"), QStringLiteral("true"));
    settings.sync();
}

}  // namespace testsupport
