#pragma once
// The two dialogs of what leaves the office: a print preview (print, or save as PDF from there)
// and the choice of a file to save a spreadsheet as. Windows reach them through
// OutputDialogs::current(), so that tests install their own:
//
//   OutputDialogs::current().Preview(window, "報價單", paper,
//                                    [&](QPagedPaintDevice& p) { PaintQuotation(p, ...); });
//   const QString path = OutputDialogs::current().SaveFileName(window, "Q2026001.xlsx");

#include <QObject>
#include <QPageSize>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;

class OutputDialogs : public QObject {
    Q_OBJECT
  public:
    explicit OutputDialogs(QObject* parent = nullptr);

    static OutputDialogs& current();
    static void install(OutputDialogs* dialogs);

    // Shows the pages `paint` draws on a printer of the given paper, modal, until closed.
    virtual void Preview(QWidget* parent, const QString& title, const QPageSize& paper,
                         const std::function<void(QPagedPaintDevice&)>& paint);
    // The .xlsx file to write, or empty when the clerk cancelled.
    virtual QString SaveFileName(QWidget* parent, const QString& suggested);
};
