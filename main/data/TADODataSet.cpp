/*
 * Guards the command against changes while open, and keeps both master settings in one MasterLink,
 * made when either is first set.
 */
#include "data/TADODataSet.h"

#include "data/MasterLink.h"

TADODataSet::TADODataSet(QObject* parent) : TCustomADODataSet(parent) {}

TADODataSet::~TADODataSet() = default;

void TADODataSet::SetCommandText(const QString& text) {
    // Setting the same text again is accepted even while open.
    if (text == commandText_) {
        return;
    }
    CheckInactive();
    commandText_ = text;
}

void TADODataSet::SetCommandType(TCommandType type) {
    if (type == commandType_) {
        return;
    }
    CheckInactive();
    commandType_ = type;
}

MasterLink& TADODataSet::EnsureLink() {
    if (!Link()) {
        SetMasterLink(std::make_unique<MasterLink>(*this));
    }
    return *Link();
}

TDataSource* TADODataSet::DataSource() const {
    return Link() ? Link()->DataSource() : nullptr;
}

void TADODataSet::SetDataSource(TDataSource* master) {
    // LeadsTo is true for the data set itself too, so it cannot be its own master.
    if (master && master->DataSet() && master->DataSet()->LeadsTo(this)) {
        Fail("Circular datalinks are not allowed");
    }
    // Compared before the link changes, since DataSource() reads that link and would then already
    // match.
    if (master != DataSource()) {
        LeaveMaster();
    }
    EnsureLink().SetDataSource(master);
    Link()->Refilter();
}

QString TADODataSet::MasterFields() const {
    return Link() ? Link()->FieldsText() : QString();
}

void TADODataSet::SetMasterFields(const QString& fields) {
    if (fields != MasterFields()) {
        LeaveMaster();
    }
    EnsureLink().SetFields(fields);
    Link()->Refilter();
}
