#include "furniture/RecordToolBar.h"

#include <algorithm>

#include "furniture/CommandKeys.h"
#include "furniture/CommandWords.h"

namespace {

constexpr int kSeparator = -1;

struct ToolItem {
    const char* name;
    int glyph;                             // index into ImageList1, or kSeparator
    QToolButton* TRecordToolBar::*button;  // where the bar keeps it; none for a separator
    const QString* spokenName;             // the command, in the words of the windows' menus
    QKeyCombination key;                   // the desktop's usual key for it where there is one
};

constexpr QKeyCombination kNoKey{};
constexpr Qt::Modifier kCtrl = Qt::CTRL;

const ToolItem kRecordToolItems[] = {
    {"BtnNew", 0, &TRecordToolBar::BtnNew, &CommandWords::kNew, kCtrl | Qt::Key_N},
    {"ToolButton7", kSeparator, nullptr, nullptr, kNoKey},
    {"BtnEdit", 1, &TRecordToolBar::BtnEdit, &CommandWords::kEdit, kCtrl | Qt::Key_E},
    {"BtnDel", 2, &TRecordToolBar::BtnDel, &CommandWords::kDelete, kCtrl | Qt::Key_D},
    {"ToolButton9", kSeparator, nullptr, nullptr, kNoKey},
    {"BtnUndo", 3, &TRecordToolBar::BtnUndo, &CommandWords::kCancel, kCtrl | Qt::Key_Z},
    {"BtnSave", 4, &TRecordToolBar::BtnSave, &CommandWords::kSave, kCtrl | Qt::Key_S},
    {"ToolButton1", kSeparator, nullptr, nullptr, kNoKey},
    {"BtnTop", 5, &TRecordToolBar::BtnTop, &CommandWords::kFirst, kCtrl | Qt::Key_Home},
    {"BtnBack", 6, &TRecordToolBar::BtnBack, &CommandWords::kPrior, kCtrl | Qt::Key_Up},
    {"BtnNext", 7, &TRecordToolBar::BtnNext, &CommandWords::kNext, kCtrl | Qt::Key_Down},
    {"BtnEnd", 8, &TRecordToolBar::BtnEnd, &CommandWords::kLast, kCtrl | Qt::Key_End},
    {"ToolButton5", kSeparator, nullptr, nullptr, kNoKey},
    {"BtnPrint", 9, &TRecordToolBar::BtnPrint, &CommandWords::kPrint, kCtrl | Qt::Key_P},
    {"BtnExcel", 10, &TRecordToolBar::BtnExcel, &CommandWords::kExport,
     kCtrl | Qt::SHIFT | Qt::Key_E},
    {"ToolButton4", kSeparator, nullptr, nullptr, kNoKey},
    // Exit closes the window, which the MDI child's own Ctrl+F4 and Ctrl+W already do.
    {"BtnExit", 11, &TRecordToolBar::BtnExit, &CommandWords::kExit, kNoKey},
};

}  // namespace

TRecordToolBar::TRecordToolBar(QWidget* parent) : TToolBar(parent) {
    for (const ToolItem& item : kRecordToolItems) {
        const QString name = QString::fromLatin1(item.name);
        if (item.glyph == kSeparator) {
            AddSeparator(name);
        } else {
            this->*item.button =
                AddButton(name, glyphs::ImageList1Glyph(item.glyph), *item.spokenName);
        }
    }
    // Nothing is pending in a new window, so there is nothing to undo or save yet.
    BtnUndo->setEnabled(false);
    BtnSave->setEnabled(false);
}

void TRecordToolBar::BindKeys(CommandKeys& keys,
                              std::initializer_list<QToolButton*> commands) const {
    for (const ToolItem& item : kRecordToolItems) {
        QToolButton* button = item.button ? this->*item.button : nullptr;
        if (button && item.key != kNoKey &&
            std::find(commands.begin(), commands.end(), button) != commands.end()) {
            keys.Bind(QKeySequence(item.key), button);
        }
    }
}

TRecordToolBar* CreateRecordToolBar(QWidget* parent) {
    return new TRecordToolBar(parent);
}
