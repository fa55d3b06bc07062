#include "customer/logic/CustomerMaintenance.h"

#include <QDate>

#include "customer/logic/CustomerNumber.h"
#include "data/QueryCatalogue.h"
#include "data/ShortDate.h"
#include "data/TADOQuery.h"
#include "data/TField.h"
#include "logic/ClerkPrompts.h"

CustomerMaintenance::CustomerMaintenance(TADOQuery& query, CustomerEditors editors,
                                         CustomerSwitches switches, CustomerSearchBoxes search,
                                         ClerkPrompts& prompts)
    : query_(query), editors_(editors), switches_(switches), search_(search), prompts_(prompts) {
    EnableEditableSet(false);  // the editors wait for New or Edit
}

void CustomerMaintenance::EnableEditableSet(bool on) {
    for (TextControl* editor : editors_.EditableSet()) {
        editor->SetEnabled(on);
    }
}

void CustomerMaintenance::EnableUndoAndSave() {
    switches_.BtnUndo->SetEnabled(true);
    switches_.BtnSave->SetEnabled(true);
}

// A new customer row under the number after the last stored one. Nothing is written until
// the row is saved.
void CustomerMaintenance::New() {
    OpenSearch(query_, {Queries::kAllCustomers, {}});  // drops a pending row unwritten
    const TField& cust_no = query_.FieldByName("cust_no");
    const std::optional<QString> last = LastStoredCustomerNumber();
    const QString number = NextCustomerNumber(last, [&] {
        QStringList stored;  // read where they are shown: the current row stays the last
        for (int row = 0; row < query_.RecordCount(); ++row) {
            stored << query_.DisplayText(row, cust_no.Index());
        }
        return stored;
    });
    query_.Append();
    editors_.cust_no->SetText(number);
    EnableEditableSet(true);
    editors_.cust_name->SetFocus();
    for (TextControl* editor :
         {editors_.cust_name, editors_.all_name, editors_.incaddr, editors_.linkman, editors_.tel1,
          editors_.tel2, editors_.fax, editors_.email}) {
        editor->SetText(QString());
    }
    editors_.create_date->SetText(ToShortDate(QDate::currentDate()));
    editors_.PostalCode->SetText(QString());
    EnableUndoAndSave();
    appendFlag_ = 1;
}

// Asked of the database apart, so that New waits for no customer but the last: the reloaded
// register may still be arriving.
std::optional<QString> CustomerMaintenance::LastStoredCustomerNumber() const {
    TADOQuery last;
    last.setObjectName(query_.objectName());
    last.SetConnection(query_.Connection());
    last.SetCursorType(TCursorType::ctStatic);
    last.SQL().Add(Queries::kLastCustomer);
    last.Open();
    last.Last();  // the one row; or, where the database keeps no order of rows, the last one
    if (last.IsEmpty()) {
        return std::nullopt;
    }
    return last.FieldByName(QStringLiteral("cust_no")).AsString();
}

void CustomerMaintenance::Edit() {
    query_.Edit();
    EnableEditableSet(true);
    editors_.cust_name->SetFocus();
    EnableUndoAndSave();
}

void CustomerMaintenance::Delete() {
    if (prompts_.AskQuestion(RecordPrompts::kDeleteQuestion)) {
        query_.Delete();
    }
}

void CustomerMaintenance::Save() {
    if (appendFlag_ == 1) {
        if (prompts_.AskQuestion(RecordPrompts::kSaveQuestion)) {
            query_.Post();
            prompts_.ShowInformation(RecordPrompts::kSaved);
        }
        appendFlag_ = 0;
    } else if (prompts_.AskQuestion(RecordPrompts::kModifyQuestion)) {
        query_.Post();
        prompts_.ShowInformation(RecordPrompts::kModified);
    }
    EnableEditableSet(false);
}

void CustomerMaintenance::Undo() {
    query_.Cancel();
    EnableEditableSet(false);
}

void CustomerMaintenance::First() {
    query_.First();
}
void CustomerMaintenance::Prior() {
    query_.Prior();
}
void CustomerMaintenance::Next() {
    query_.Next();
}
void CustomerMaintenance::Last() {
    query_.Last();
}

// The short-name box finds customers by number or short name; the address box by address;
// both empty lists every customer. A box of blanks is a search for every filled value.
void CustomerMaintenance::Find() {
    const QString name = search_.edtname->Text();
    const QString address = search_.Edtaddress->Text();
    if (!SearchBoxIsEmpty(name)) {
        OpenSearch(query_, Searches::CustomersByNumberOrName(name));
    } else if (!SearchBoxIsEmpty(address)) {
        OpenSearch(query_, Searches::CustomersByAddress(address));
    } else {
        OpenSearch(query_, {Queries::kAllCustomers, {}});
    }
}

void CustomerMaintenance::SearchTextChanged() {
    switches_.BtnFind->SetEnabled(true);
    switches_.BtnCancel->SetEnabled(true);
}

void CustomerMaintenance::ClearSearch() {
    search_.edtname->SetText(QString());
    search_.Edtaddress->SetText(QString());
}
