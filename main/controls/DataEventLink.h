#pragma once
// A data link that hands every notification of its data source to a function: what a control
// that follows the whole data set (a grid's rows, a navigator's buttons) is told.
//
//   DataEventLink link_{[this](TDataEvent event, TField* field) { Follow(event, field); }};

#include <functional>
#include <utility>

#include "data/TDataSource.h"

class DataEventLink : public TDataLink {
  public:
    using Handler = std::function<void(TDataEvent, TField*)>;
    explicit DataEventLink(Handler handler) : handler_(std::move(handler)) {}

    void DataEvent(TDataEvent event, TField* field) override { handler_(event, field); }

  private:
    Handler handler_;
};
