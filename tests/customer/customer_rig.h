#pragma once
// A customer window without its widgets: the query, twelve bound editors, the switches, the
// search boxes and prompts that answer by themselves, on data.mdb in a temporary folder (or
// on the server when QUOTE_DATABASE names one).

#include <gtest/gtest.h>

#include "customer/logic/CustomerMaintenance.h"
#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADOQuery.h"
#include "engine/Databases.h"
#include "support/bound_text_control.h"
#include "support/plain_controls.h"
#include "support/recording_services.h"
#include "support/working_database.h"
#include "windowkit/ServicePrompts.h"

struct CustomerRig {
    CustomerRig() {
        connection.SetConnectionString(Connections::kReadWrite);
        query.setObjectName("ADOQuery1");
        query.SetConnection(&connection);
        query.SQL().Add(Queries::kAllCustomers);
        source.SetDataSet(&query);
        query.Open();
    }

    CustomerEditors Editors() {
        return {&cust_no, &cust_name, &all_name, &incaddr,     &linkman,    &tel1,
                &tel2,    &fax,       &email,    &create_date, &PostalCode, &sales};
    }
    bool EditableSetEnabled() {
        int enabled = 0;
        for (TextControl* editor : logic.Editors().EditableSet()) {
            enabled += editor->Enabled();
        }
        EXPECT_TRUE(enabled == 0 || enabled == 11) << "the set is switched as one";
        return enabled == 11;
    }
    QStringList File(const QString& column) { return db.column("customer", column); }

    testsupport::WorkingDatabase db;
    Databases databases = Databases::Choose();  // after db, which may name the server
    TADOConnection connection{databases};
    TADOQuery query;
    TDataSource source;
    BoundTextControl cust_no{source, "cust_no"}, cust_name{source, "cust_name"},
        all_name{source, "all_name"}, incaddr{source, "incaddr"}, linkman{source, "linkman"},
        tel1{source, "tel1"}, tel2{source, "tel2"}, fax{source, "fax"}, email{source, "email"},
        create_date{source, "create_date"}, PostalCode{source, "PostalCode"},
        sales{source, "sales"};
    PlainSwitch undo, save, find, cancel;
    PlainTextControl edtname, edtaddress;
    RecordingPrompts prompts;
    ServicePrompts clerkPrompts{prompts};
    CustomerMaintenance logic{
        query, Editors(), {&undo, &save, &find, &cancel}, {&edtname, &edtaddress}, clerkPrompts};
};
