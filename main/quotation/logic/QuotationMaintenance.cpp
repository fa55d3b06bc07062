#include "quotation/logic/QuotationMaintenance.h"

#include "data/QueryCatalogue.h"
#include "logic/ClerkPrompts.h"
#include "logic/RecordPrompts.h"
#include "quotation/logic/QuotationData.h"

QuotationMaintenance::QuotationMaintenance(QuotationData& data, QuotationControls controls,
                                           ClerkPrompts& prompts)
    : data_(data), controls_(controls), prompts_(prompts) {
    // The header inputs wait for New; the customer-name box starts enabled.
    for (TextControl* input : controls_.header.InOrder()) {
        input->SetEnabled(false);
    }
}

// Headers by customer number, then the lines of the current header. Closing the header set
// drops a header row that was never posted; a changed pending line is posted first.
void QuotationMaintenance::Find() {
    OpenHeaders(controls_.EdtCustNo->Text());
    LinkLinesToHeaders();
}

void QuotationMaintenance::OpenHeaders(const QString& searchText) {
    TADODataSet& headers = data_.ADODataSetMaster;
    headers.Close();
    headers.SetCommandType(TCommandType::cmdText);
    if (SearchBoxIsEmpty(searchText)) {
        OpenSearch(headers, {Queries::kHeadersByCustomer, {}});
    } else {
        OpenSearch(headers, Searches::HeadersByCustomerNumber(searchText));
    }
}

void QuotationMaintenance::LinkLinesToHeaders() {
    TADODataSet& lines = data_.ADODataSetDilate;
    lines.Close();
    lines.SetDataSource(&data_.DataSourceMaster);
    lines.SetMasterFields(Queries::kLineMasterFields);
    lines.SetCommandText(Queries::kAllLines);
    lines.Open();
}

// A new header row after the last one. Before any Find the header set opens on its design
// text; afterwards on the text of the last Find.
void QuotationMaintenance::New() {
    for (TextControl* input : controls_.header.InOrder()) {
        input->SetEnabled(true);
    }
    data_.ADODataSetMaster.Open();  // nothing when it is open already
    data_.ADODataSetMaster.Append();
    controls_.BtnUndo->SetEnabled(true);
    controls_.BtnSave->SetEnabled(true);
    appendFlag_ = 1;
}

// Save words its question after the last New; the inputs are disabled whatever the answer.
void QuotationMaintenance::Save() {
    if (appendFlag_ == 1) {
        PostAfterAsking(RecordPrompts::kSaveQuestion, RecordPrompts::kSaved);
        appendFlag_ = 0;
    } else {
        PostAfterAsking(RecordPrompts::kModifyQuestion, RecordPrompts::kModified);
    }
    DisableHeaderInputs();
}

void QuotationMaintenance::PostAfterAsking(const QString& question, const QString& notice) {
    if (!prompts_.AskQuestion(question)) {
        return;  // a pending row stays pending
    }
    TADODataSet& headers = data_.ADODataSetMaster;
    if (headers.State() == dsInsert || headers.State() == dsEdit) {
        headers.Post();
    }
    prompts_.ShowInformation(notice);
}

void QuotationMaintenance::DisableHeaderInputs() {
    const QuotationHeaderInputs& h = controls_.header;
    h.DBEdit1->SetEnabled(false);
    controls_.DBEdit2->SetEnabled(false);
    for (TextControl* input : {h.DBEdit3, h.DBEdit4, h.DBEdit5, h.DBEdit6, h.DBEdit7, h.DBComboBox1,
                               h.DBComboBox2, h.DBComboBox3, h.DBComboBox4, h.DBComboBox5}) {
        input->SetEnabled(false);
    }
}

// An empty text matches every customer whose number holds a value.
void QuotationMaintenance::ShowCustomerName() {
    OpenSearch(data_.ADOQuery1, Searches::CustomersByNumber(controls_.header.DBEdit1->Text()));
}
