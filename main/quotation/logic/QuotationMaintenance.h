#pragma once
// The quotation window's commands apart from its looks: Find, New, Save and the customer-name
// lookup that follows the header's customer number. They work on the window's data
// (QuotationData) and on the enabled flag and text of a few controls, so they run the same with
// the real window or with plain controls in a test:
//
//   QuotationMaintenance logic(data, controls, prompts);
//   logic.Find();   // headers whose customer number contains the search text, lines linked
//   logic.New();    // a new empty header row, header inputs enabled, AppendFlag 1
//   logic.Save();   // asks, posts the header row, disables the header inputs
//
// Lines need no command: the line set posts a changed line as it is left, before its header row
// is posted and when the header row changes.

#include <array>

#include "logic/CommandControls.h"

class ClerkPrompts;
class QuotationData;

// The header input controls New enables and Save disables.
struct QuotationHeaderInputs {
    TextControl* DBEdit1 = nullptr;      // Cust_no
    TextControl* DBEdit3 = nullptr;      // quotation_number
    TextControl* DBEdit4 = nullptr;      // tax_type
    TextControl* DBEdit5 = nullptr;      // tax_rate
    TextControl* DBEdit6 = nullptr;      // quotation_date
    TextControl* DBEdit7 = nullptr;      // availability_date
    TextControl* DBComboBox1 = nullptr;  // pay_mode
    TextControl* DBComboBox2 = nullptr;  // pay_condition
    TextControl* DBComboBox3 = nullptr;  // consign_mode
    TextControl* DBComboBox4 = nullptr;  // money_type
    TextControl* DBComboBox5 = nullptr;  // sales

    // In the order New enables them.
    std::array<TextControl*, 11> InOrder() const {
        return {DBEdit1,     DBEdit3,     DBEdit4,     DBEdit5,     DBEdit6,    DBEdit7,
                DBComboBox1, DBComboBox2, DBComboBox3, DBComboBox4, DBComboBox5};
    }
};

struct QuotationControls {
    TextControl* EdtCustNo = nullptr;  // Find's search text
    QuotationHeaderInputs header;
    TextControl* DBEdit2 = nullptr;  // the customer-name box: Save disables it for good
    Switch* BtnUndo = nullptr;
    Switch* BtnSave = nullptr;
};

class QuotationMaintenance {
  public:
    QuotationMaintenance(QuotationData& data, QuotationControls controls, ClerkPrompts& prompts);

    void Find();
    void New();
    void Save();
    // Shows the first customer whose number contains the header's customer-number text; runs
    // on every change of that text.
    void ShowCustomerName();

    int AppendFlag() const { return appendFlag_; }

  private:
    void OpenHeaders(const QString& searchText);
    void LinkLinesToHeaders();
    // Asks the question; on OK posts the pending header row and shows the notice.
    void PostAfterAsking(const QString& question, const QString& notice);
    void DisableHeaderInputs();

    QuotationData& data_;
    QuotationControls controls_;
    ClerkPrompts& prompts_;
    int appendFlag_ = 0;  // 1 after New, 0 after Save's append branch: chooses Save's words
};
