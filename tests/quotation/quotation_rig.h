#pragma once
// A quotation window without its widgets: its data on a data.mdb in a temporary folder, the
// header editors bound as the window binds them, plain search box and switches, and prompts
// answered by the test. The customer-number editor runs the name lookup on every change of its
// text, inside the command guard, as the window wires it, and waits for its answer.

#include <QStringList>
#include <memory>

#include "engine/Databases.h"
#include "quotation/logic/QuotationData.h"
#include "quotation/logic/QuotationMaintenance.h"
#include "support/bound_text_control.h"
#include "support/first_row.h"
#include "support/installed_services.h"
#include "support/plain_controls.h"
#include "support/testkit/QtPrinters.h"
#include "support/working_database.h"
#include "windowkit/CommandGuard.h"
#include "windowkit/ServicePrompts.h"
#include "windowkit/WindowData.h"

struct QuotationRig {
    explicit QuotationRig(const QString& extraRows = {}) {
        if (!extraRows.isEmpty()) {
            db.run(extraRows);
        }
        OpenAtWindowCreation(data.ADOConnection1, data.ADOQuery1);
        testsupport::AwaitFirstRow(data.ADOQuery1);
        logic = std::make_unique<QuotationMaintenance>(
            data, QuotationControls{&EdtCustNo, header, &DBEdit2, &BtnUndo, &BtnSave},
            clerkPrompts);
    }

    // "Cust_no/quotation_number" of every header the header set shows.
    QStringList Headers() { return Keys(data.ADODataSetMaster, 2); }
    // "Cust_no/quotation_number/serial_number" of every line the line set shows.
    QStringList Lines() { return Keys(data.ADODataSetDilate, 3); }
    QStringList Keys(TCustomADODataSet& set, int columns) {
        QStringList keys;
        for (int row = 0; set.Active() && row < set.RecordCount(); ++row) {
            QStringList parts;
            for (int c = 0; c < columns; ++c) {
                parts << set.DisplayText(row, c);
            }
            keys << parts.join('/');
        }
        return keys;
    }
    // One column of a table as the database holds it, in natural order.
    QStringList File(const QString& table, const QString& column) {
        return db.column(table, column);
    }
    bool HeaderInputsEnabled() {
        int enabled = 0;
        for (TextControl* input : header.InOrder()) {
            enabled += input->Enabled();
        }
        EXPECT_TRUE(enabled == 0 || enabled == 11) << "the header inputs are switched as one";
        return enabled == 11;
    }

    testsupport::WorkingDatabase db;
    Databases databases = Databases::Choose();  // after db, which may name the server
    InstalledPrompts prompts;
    ServicePrompts clerkPrompts{*prompts.log};
    QuotationData data{databases};
    int lookups = 0;  // runs of the customer-name lookup
    BoundTextControl DBEdit1{data.DataSourceMaster, "Cust_no", [this] {
                                 ++lookups;
                                 if (logic) {
                                     RunGuarded([this] { logic->ShowCustomerName(); });
                                     testsupport::AwaitFirstRow(data.ADOQuery1);
                                 }
                             }};
    BoundTextControl DBEdit3{data.DataSourceMaster, "quotation_number"},
        DBEdit4{data.DataSourceMaster, "tax_type"}, DBEdit5{data.DataSourceMaster, "tax_rate"},
        DBEdit6{data.DataSourceMaster, "quotation_date"},
        DBEdit7{data.DataSourceMaster, "availability_date"},
        DBComboBox1{data.DataSourceMaster, "pay_mode"},
        DBComboBox2{data.DataSourceMaster, "pay_condition"},
        DBComboBox3{data.DataSourceMaster, "consign_mode"},
        DBComboBox4{data.DataSourceMaster, "money_type"},
        DBComboBox5{data.DataSourceMaster, "sales"};
    QuotationHeaderInputs header{&DBEdit1,     &DBEdit3,     &DBEdit4,     &DBEdit5,
                                 &DBEdit6,     &DBEdit7,     &DBComboBox1, &DBComboBox2,
                                 &DBComboBox3, &DBComboBox4, &DBComboBox5};
    BoundTextControl DBEdit2{data.DataSource3, "cust_name"};
    PlainTextControl EdtCustNo;
    PlainSwitch BtnUndo{false}, BtnSave{false};
    std::unique_ptr<QuotationMaintenance> logic;
};
