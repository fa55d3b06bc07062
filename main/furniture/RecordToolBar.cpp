#include "furniture/RecordToolBar.h"

namespace {

constexpr int kSeparator = -1;

struct ToolItem {
    const char* name;
    int glyph;                             // index into ImageList1, or kSeparator
    QToolButton* TRecordToolBar::*button;  // where the bar keeps it; none for a separator
};

const ToolItem kRecordToolItems[] = {
    {"BtnNew", 0, &TRecordToolBar::BtnNew},      {"ToolButton7", kSeparator, nullptr},
    {"BtnEdit", 1, &TRecordToolBar::BtnEdit},    {"BtnDel", 2, &TRecordToolBar::BtnDel},
    {"ToolButton9", kSeparator, nullptr},        {"BtnUndo", 3, &TRecordToolBar::BtnUndo},
    {"BtnSave", 4, &TRecordToolBar::BtnSave},    {"ToolButton1", kSeparator, nullptr},
    {"BtnTop", 5, &TRecordToolBar::BtnTop},      {"BtnBack", 6, &TRecordToolBar::BtnBack},
    {"BtnNext", 7, &TRecordToolBar::BtnNext},    {"BtnEnd", 8, &TRecordToolBar::BtnEnd},
    {"ToolButton5", kSeparator, nullptr},        {"BtnPrint", 9, &TRecordToolBar::BtnPrint},
    {"BtnExcel", 10, &TRecordToolBar::BtnExcel}, {"ToolButton4", kSeparator, nullptr},
    {"BtnExit", 11, &TRecordToolBar::BtnExit},
};

}  // namespace

TRecordToolBar::TRecordToolBar(QWidget* parent) : TToolBar(parent) {
    for (const ToolItem& item : kRecordToolItems) {
        const QString name = QString::fromLatin1(item.name);
        if (item.glyph == kSeparator) {
            AddSeparator(name);
        } else {
            this->*item.button = AddButton(name, glyphs::ImageList1Glyph(item.glyph));
        }
    }
    // Nothing is pending in a new window, so there is nothing to undo or save yet.
    BtnUndo->setEnabled(false);
    BtnSave->setEnabled(false);
}

TRecordToolBar* CreateRecordToolBar(QWidget* parent) {
    return new TRecordToolBar(parent);
}
