#pragma once
// The record toolbar ToolBar1 that the customer and quotation windows carry, with its glyph
// list ImageList1 (Glyphs.h). A window puts the bar at the top of its layout and wires the
// buttons it needs through the bar's members:
//
//   TRecordToolBar* ToolBar1 = CreateRecordToolBar(this);
//   connect(ToolBar1->BtnNew, &QToolButton::clicked, this, ...);
//
// Separators ToolButton7, ToolButton9, ToolButton1, ToolButton5 and ToolButton4 stand between
// the groups. BtnUndo and BtnSave start disabled; every other button starts enabled. Assistive
// technology calls each button by its command. A window gives the buttons it has commands for
// their keys: Ctrl+N New, Ctrl+E Edit, Ctrl+D Delete, Ctrl+Z Undo, Ctrl+S Save, Ctrl+Home,
// Ctrl+Up, Ctrl+Down and Ctrl+End the first, prior, next and last row, Ctrl+P Print,
// Ctrl+Shift+E Export; Exit's keys are those that close the window, Ctrl+F4 and Ctrl+W.
//
//   ToolBar1->BindKeys(*new CommandKeys(this), {ToolBar1->BtnNew, ToolBar1->BtnSave});

#include <initializer_list>

#include "furniture/CommandKeys.h"
#include "furniture/Glyphs.h"
#include "furniture/ToolBar.h"

class TRecordToolBar : public TToolBar {
  public:
    explicit TRecordToolBar(QWidget* parent);

    QToolButton* BtnNew = nullptr;
    QToolButton* BtnEdit = nullptr;
    QToolButton* BtnDel = nullptr;
    QToolButton* BtnUndo = nullptr;
    QToolButton* BtnSave = nullptr;
    QToolButton* BtnTop = nullptr;
    QToolButton* BtnBack = nullptr;
    QToolButton* BtnNext = nullptr;
    QToolButton* BtnEnd = nullptr;
    QToolButton* BtnPrint = nullptr;
    QToolButton* BtnExcel = nullptr;
    QToolButton* BtnExit = nullptr;

    // Binds the keys of the given buttons, those the window runs a command from.
    void BindKeys(CommandKeys& keys, std::initializer_list<QToolButton*> commands) const;
};

TRecordToolBar* CreateRecordToolBar(QWidget* parent);
