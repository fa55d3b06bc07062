#include "furniture/RecordToolBar.h"

#include "furniture/CommandKeys.h"

namespace {

constexpr int kSeparator = -1;

struct ToolItem {
    const char* name;
    int glyph;                             // index into ImageList1, or kSeparator
    QToolButton* TRecordToolBar::*button;  // where the bar keeps it; none for a separator
    const char* spokenName;                // the command, in the words of the windows' menus
    QKeyCombination key;                   // the desktop's usual key for it where there is one
};

constexpr QKeyCombination kNoKey{};
constexpr Qt::Modifier kCtrl = Qt::CTRL;

const ToolItem kRecordToolItems[] = {
    {"BtnNew", 0, &TRecordToolBar::BtnNew, "新增", kCtrl | Qt::Key_N},
    {"ToolButton7", kSeparator, nullptr, nullptr, kNoKey},
    {"BtnEdit", 1, &TRecordToolBar::BtnEdit, "修改", kCtrl | Qt::Key_E},
    {"BtnDel", 2, &TRecordToolBar::BtnDel, "刪除", kCtrl | Qt::Key_D},
    {"ToolButton9", kSeparator, nullptr, nullptr, kNoKey},
    {"BtnUndo", 3, &TRecordToolBar::BtnUndo, "取消", kCtrl | Qt::Key_Z},
    {"BtnSave", 4, &TRecordToolBar::BtnSave, "保存", kCtrl | Qt::Key_S},
    {"ToolButton1", kSeparator, nullptr, nullptr, kNoKey},
    {"BtnTop", 5, &TRecordToolBar::BtnTop, "第一筆", kCtrl | Qt::Key_Home},
    {"BtnBack", 6, &TRecordToolBar::BtnBack, "上一筆", kCtrl | Qt::Key_Up},
    {"BtnNext", 7, &TRecordToolBar::BtnNext, "下一筆", kCtrl | Qt::Key_Down},
    {"BtnEnd", 8, &TRecordToolBar::BtnEnd, "最後一筆", kCtrl | Qt::Key_End},
    {"ToolButton5", kSeparator, nullptr, nullptr, kNoKey},
    {"BtnPrint", 9, &TRecordToolBar::BtnPrint, "列印", kCtrl | Qt::Key_P},
    {"BtnExcel", 10, &TRecordToolBar::BtnExcel, "匯出", kCtrl | Qt::SHIFT | Qt::Key_E},
    {"ToolButton4", kSeparator, nullptr, nullptr, kNoKey},
    // Exit closes the window, which the MDI child's own Ctrl+F4 and Ctrl+W already do.
    {"BtnExit", 11, &TRecordToolBar::BtnExit, "離開", kNoKey},
};

}  // namespace

TRecordToolBar::TRecordToolBar(QWidget* parent) : TToolBar(parent) {
    // The keys work while the focus is anywhere on the bar's parent: the window, or its page.
    keys_ = new CommandKeys(parent);
    for (const ToolItem& item : kRecordToolItems) {
        const QString name = QString::fromLatin1(item.name);
        if (item.glyph == kSeparator) {
            AddSeparator(name);
            continue;
        }
        QToolButton* button = AddButton(name, glyphs::ImageList1Glyph(item.glyph),
                                        QString::fromUtf8(item.spokenName));
        this->*item.button = button;
        if (item.key != kNoKey) {
            keys_->Bind(QKeySequence(item.key), button);
        }
    }
    // Nothing is pending in a new window, so there is nothing to undo or save yet.
    BtnUndo->setEnabled(false);
    BtnSave->setEnabled(false);
}

TRecordToolBar* CreateRecordToolBar(QWidget* parent) {
    return new TRecordToolBar(parent);
}
