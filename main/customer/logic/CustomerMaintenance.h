#pragma once
// The customer window's behaviour apart from its looks: browsing, searching, adding under the
// next customer number, editing, deleting, saving and cancelling customer rows, and which
// editors and commands are enabled when. It works through the window's customer query, its
// twelve row editors, four command switches, two search boxes and the prompts, so it runs the
// same with the real window or with plain controls in a test.

#include <QString>
#include <array>
#include <optional>

#include "logic/CommandControls.h"
#include "logic/RecordPrompts.h"

class ClerkPrompts;
class TADOQuery;

// The row editors, one per column the window edits.
struct CustomerEditors {
    TextControl* cust_no = nullptr;
    TextControl* cust_name = nullptr;
    TextControl* all_name = nullptr;
    TextControl* incaddr = nullptr;
    TextControl* linkman = nullptr;
    TextControl* tel1 = nullptr;
    TextControl* tel2 = nullptr;
    TextControl* fax = nullptr;
    TextControl* email = nullptr;
    TextControl* create_date = nullptr;
    TextControl* PostalCode = nullptr;
    TextControl* sales = nullptr;

    // The eleven editors New and Edit enable and Save and Undo disable, in the order they are
    // worked; the customer-number editor is never switched.
    std::array<TextControl*, 11> EditableSet() const {
        return {cust_name, all_name, incaddr,     linkman,    tel1, tel2,
                fax,       email,    create_date, PostalCode, sales};
    }
};

struct CustomerSwitches {
    Switch* BtnUndo = nullptr;
    Switch* BtnSave = nullptr;
    Switch* BtnFind = nullptr;
    Switch* BtnCancel = nullptr;
};

struct CustomerSearchBoxes {
    TextControl* edtname = nullptr;     // company short name: matches number or short name
    TextControl* Edtaddress = nullptr;  // company address
};

class CustomerMaintenance {
  public:
    CustomerMaintenance(TADOQuery& query, CustomerEditors editors, CustomerSwitches switches,
                        CustomerSearchBoxes search, ClerkPrompts& prompts);

    void New();
    void Edit();
    void Delete();
    void Save();
    void Undo();
    void First();
    void Prior();
    void Next();
    void Last();
    void Find();
    void SearchTextChanged();
    void ClearSearch();

    int AppendFlag() const { return appendFlag_; }
    const CustomerEditors& Editors() const { return editors_; }

  private:
    void EnableEditableSet(bool on);
    void EnableUndoAndSave();
    // The number of the customer added last; nothing when there is none.
    std::optional<QString> LastStoredCustomerNumber() const;

    TADOQuery& query_;
    CustomerEditors editors_;
    CustomerSwitches switches_;
    CustomerSearchBoxes search_;
    ClerkPrompts& prompts_;
    int appendFlag_ = 0;  // 1 after New, 0 after Save's append branch: chooses Save's words
};
