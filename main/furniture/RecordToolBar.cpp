#include "furniture/RecordToolBar.h"

#include <vector>

namespace {

constexpr int kSeparator = -1;

struct ToolItem {
    const char* name;
    int glyph;  // index into ImageList1, or kSeparator
};

const std::vector<ToolItem>& RecordToolItems() {
    static const std::vector<ToolItem> kItems = {
        {"BtnNew", 0},
        {"ToolButton7", kSeparator},
        {"BtnEdit", 1},
        {"BtnDel", 2},
        {"ToolButton9", kSeparator},
        {"BtnUndo", 3},
        {"BtnSave", 4},
        {"ToolButton1", kSeparator},
        {"BtnTop", 5},
        {"BtnBack", 6},
        {"BtnNext", 7},
        {"BtnEnd", 8},
        {"ToolButton5", kSeparator},
        {"BtnPrint", 9},
        {"BtnExcel", 10},
        {"ToolButton4", kSeparator},
        {"BtnExit", 11},
    };
    return kItems;
}

}  // namespace

TToolBar* CreateRecordToolBar(QWidget* parent) {
    auto* bar = new TToolBar(parent);
    for (const ToolItem& item : RecordToolItems()) {
        const QString name = QString::fromLatin1(item.name);
        if (item.glyph == kSeparator) {
            bar->AddSeparator(name);
        } else {
            bar->AddButton(name, glyphs::ImageList1Glyph(item.glyph));
        }
    }
    // Nothing is pending in a new window, so there is nothing to undo or save yet.
    bar->Button(QStringLiteral("BtnUndo"))->setEnabled(false);
    bar->Button(QStringLiteral("BtnSave"))->setEnabled(false);
    return bar;
}
