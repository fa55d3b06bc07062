#pragma once
// A data set whose command is the lines of its SQL text. Every change of the lines closes
// the query, so a search is "Close, SQL.Clear, SQL.Add(text), Open".

#include <QStringList>
#include <functional>

#include "data/TCustomADODataSet.h"

class TStrings {
  public:
    explicit TStrings(std::function<void()> changed) : changed_(std::move(changed)) {}
    void Clear();
    void Add(const QString& line);
    QString Text() const { return lines_.join('\n'); }

  private:
    QStringList lines_;
    std::function<void()> changed_;
};

class TADOQuery : public TCustomADODataSet {
    Q_OBJECT
  public:
    explicit TADOQuery(QObject* parent = nullptr);
    TStrings& SQL() { return sql_; }

  protected:
    QString CommandTextForOpen() const override { return sql_.Text(); }

  private:
    TStrings sql_;
};
