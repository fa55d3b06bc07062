/*
 * Builds a row of tool buttons from tables indexed by TNavigateBtn and runs the matching data set
 * operation when one is clicked. The link's callback, SetDataSource and the end of a completed Run
 * all lead to UpdateButtons, which works out the enabled states anew. UpdateButtons and Run each
 * ask the link for its data set and treat an inactive link as none, so no data set pointer is kept
 * between calls.
 */
#include "controls/TDBNavigator.h"

#include <QHBoxLayout>

#include "data/TCustomADODataSet.h"
#include "furniture/CommandWords.h"
#include "furniture/Glyphs.h"
#include "furniture/Prompts.h"
#include "windowkit/CommandGuard.h"

namespace {

// The three tables and the enabled array in UpdateButtons share one order; a new or moved button
// needs the same change in all four.
const char* const kButtonNames[kNavigateButtonCount] = {
    "nbFirst",  "nbPrior", "nbNext", "nbLast",   "nbInsert",
    "nbDelete", "nbEdit",  "nbPost", "nbCancel", "nbRefresh",
};

// What assistive technology calls each button: its operation in the words of the record toolbar.
const QString* const kSpokenNames[kNavigateButtonCount] = {
    &CommandWords::kFirst,  &CommandWords::kPrior,   &CommandWords::kNext, &CommandWords::kLast,
    &CommandWords::kNew,    &CommandWords::kDelete,  &CommandWords::kEdit, &CommandWords::kSave,
    &CommandWords::kCancel, &CommandWords::kRefresh,
};

// What each button calls, in the order of TNavigateBtn.
void (TCustomADODataSet::*const kOperations[kNavigateButtonCount])() = {
    &TCustomADODataSet::First,   &TCustomADODataSet::Prior,  &TCustomADODataSet::Next,
    &TCustomADODataSet::Last,    &TCustomADODataSet::Insert, &TCustomADODataSet::Delete,
    &TCustomADODataSet::Edit,    &TCustomADODataSet::Post,   &TCustomADODataSet::Cancel,
    &TCustomADODataSet::Refresh,
};

}  // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < kNavigateButtonCount; ++i) {
        const auto button = static_cast<TNavigateBtn>(i);
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(kButtonNames[i]));
        b->setAccessibleName(*kSpokenNames[i]);
        b->setIcon(glyphs::GlyphIcon(NavigatorGlyph(button)));
        b->setFocusPolicy(Qt::NoFocus);  // a click leaves the focus (and a pending text) alone
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // button is captured by value because the loop's variable is gone by the time of a click.
        connect(b, &QToolButton::clicked, this, [this, button] { Run(button); });
        row->addWidget(b);
        buttons_[i] = b;
    }
    // Has to follow the loop: UpdateButtons dereferences every entry of buttons_.
    UpdateButtons();
}

void TDBNavigator::SetDataSource(TDataSource* source) {
    link_.SetDataSource(source);
    UpdateButtons();
}

void TDBNavigator::UpdateButtons() {
    const TCustomADODataSet* dataSet = link_.Active() ? link_.DataSet() : nullptr;
    const bool open = dataSet != nullptr;
    // Each flag tests open first, which keeps a null dataSet from being dereferenced.
    const bool editing = open && (dataSet->State() == dsEdit || dataSet->State() == dsInsert);
    const bool canModify = open && dataSet->CanModify();
    const bool up = open && !dataSet->Bof();
    const bool down = open && !dataSet->Eof();
    // With a modifiable, non-empty data set in dsInsert, Insert, Delete, Post, Cancel and Refresh
    // are on and Edit is off.
    const bool enabled[kNavigateButtonCount] = {
        up,
        up,
        down,
        down,
        canModify,
        canModify && !dataSet->IsEmpty(),
        canModify && !editing,
        editing,
        editing,
        open,
    };
    for (int i = 0; i < kNavigateButtonCount; ++i) {
        buttons_[i]->setEnabled(enabled[i]);
    }
}

void TDBNavigator::Run(TNavigateBtn button) {
    TCustomADODataSet* dataSet = link_.Active() ? link_.DataSet() : nullptr;
    if (!dataSet) {
        return;
    }
    // Asked before the data set is touched, so a refusal changes nothing.
    if (button == nbDelete && !PromptService::current().AskDeleteRecord()) {
        return;
    }
    RunGuarded([dataSet, button] { (dataSet->*kOperations[button])(); });
    UpdateButtons();  // Bof and Eof can change without a notification
}
