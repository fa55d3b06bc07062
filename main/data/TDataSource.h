#pragma once
// A data source joins one data set to the controls bound to it. Controls (and a detail data
// set's master link) implement TDataLink and are told of every change of the data set.

#include <QObject>
#include <QPointer>
#include <vector>

#include "data/TDataSetState.h"

class TCustomADODataSet;
class TDataSource;
class TField;

enum class TDataEvent {
    ActiveChange,     // the data set opened or closed; its fields were made anew
    DataSetChange,    // rows changed as a whole: post, cancel, append, insert, delete, refilter
    DataSetScroll,    // the current row moved
    RecordChange,     // a field of the current row took a new value (the field is given)
    StateChange,      // browse, edit or insert began
    UpdateRecord,     // bound controls write their pending text into their field now
    CheckBrowseMode,  // the data set is about to settle its pending row or move
    RowsArrived,      // more rows of the open fetch were read: the rows grew at the end
};

class TDataLink {
  public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return source_; }
    TCustomADODataSet* DataSet() const;
    bool Active() const;  // bound to an open data set

    virtual void DataEvent(TDataEvent event, TField* field) = 0;

  private:
    QPointer<TDataSource> source_;
};

class TDataSource : public QObject {
    Q_OBJECT
  public:
    explicit TDataSource(QObject* parent = nullptr);
    ~TDataSource() override;

    void SetDataSet(TCustomADODataSet* dataSet);
    TCustomADODataSet* DataSet() const;
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool on) { autoEdit_ = on; }
    TDataSetState State() const;

    // What a bound control calls when the user starts typing: with AutoEdit on and the data
    // set browsing, the data set enters edit (or insert, with no rows).
    void Edit();

    // Sent by the data set to every bound link.
    void Notify(TDataEvent event, TField* field = nullptr);
    const std::vector<TDataLink*>& Links() const { return links_; }

  private:
    friend class TDataLink;
    void attach(TDataLink* link);
    void detach(TDataLink* link);

    QPointer<TCustomADODataSet> dataSet_;
    std::vector<TDataLink*> links_;
    bool autoEdit_ = true;
};
