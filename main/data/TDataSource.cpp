#include "data/TDataSource.h"

#include <algorithm>

#include "data/TCustomADODataSet.h"

TDataLink::~TDataLink() {
    SetDataSource(nullptr);
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source_ == source) {
        return;
    }
    if (source_) {
        source_->detach(this);
    }
    source_ = source;
    if (source_) {
        source_->attach(this);
    }
}

TCustomADODataSet* TDataLink::DataSet() const {
    return source_ ? source_->DataSet() : nullptr;
}

bool TDataLink::Active() const {
    return DataSet() && DataSet()->Active();
}

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

// Goes with its window: the data set forgets it and the links find themselves unbound, without
// being told, so nothing wakes up while the window is being taken apart.
TDataSource::~TDataSource() {
    if (dataSet_) {
        dataSet_->DetachSource(this);
    }
}

void TDataSource::SetDataSet(TCustomADODataSet* dataSet) {
    if (dataSet_ == dataSet) {
        return;
    }
    if (dataSet_) {
        dataSet_->DetachSource(this);
    }
    dataSet_ = dataSet;
    if (dataSet_) {
        dataSet_->AttachSource(this);
    }
    Notify(TDataEvent::ActiveChange);
}

TCustomADODataSet* TDataSource::DataSet() const {
    return dataSet_;
}

TDataSetState TDataSource::State() const {
    return dataSet_ ? dataSet_->State() : dsInactive;
}

void TDataSource::Edit() {
    if (autoEdit_ && State() == dsBrowse) {
        dataSet_->Edit();
    }
}

void TDataSource::Notify(TDataEvent event, TField* field) {
    const std::vector<TDataLink*> links = links_;  // a link may detach while being told
    for (TDataLink* link : links) {
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) {
            link->DataEvent(event, field);
        }
    }
}

void TDataSource::attach(TDataLink* link) {
    links_.push_back(link);
}

void TDataSource::detach(TDataLink* link) {
    std::erase(links_, link);
}
