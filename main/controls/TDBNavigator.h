#pragma once
// The navigator bar: ten buttons in a row that call First, Prior, Next, Last, Insert, Delete
// (after "Delete record?"), Edit, Post, Cancel and Refresh on the data set of its data source.
// A button is enabled only when its operation makes sense in the data set's state; with no
// data source, or a closed data set, every button is disabled.
//
//   auto* bar = new TDBNavigator(groupBox);   // bound to nothing: all ten stay disabled
//   bar->SetDataSource(DataSourceDitale);
//   bar->Button(nbPost)->click();

#include <QToolButton>
#include <QWidget>
#include <array>

#include "controls/DataEventLink.h"
#include "controls/NavigatorGlyphs.h"
#include "data/TDataSource.h"

class TDBNavigator : public QWidget {
    Q_OBJECT
  public:
    explicit TDBNavigator(QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return link_.DataSource(); }

    // The button of an operation; its objectName is the operation's name ("nbFirst", ...).
    QToolButton* Button(TNavigateBtn button) const { return buttons_[button]; }

  private:
    void UpdateButtons();
    void Run(TNavigateBtn button);

    DataEventLink link_{[this](TDataEvent, TField*) { UpdateButtons(); }};
    std::array<QToolButton*, kNavigateButtonCount> buttons_{};
};
