#pragma once
// The record toolbar ToolBar1 that the customer and quotation windows carry, with its glyph
// list ImageList1 (glyphs.h). A window puts the bar at the top of its layout and wires the
// buttons it needs by name:
//
//   TToolBar* ToolBar1 = CreateRecordToolBar(this);
//   connect(ToolBar1->Button("BtnNew"), &QToolButton::clicked, this, ...);
//
// Buttons: BtnNew, BtnEdit, BtnDel, BtnUndo, BtnSave, BtnTop, BtnBack, BtnNext, BtnEnd,
// BtnPrint, BtnExcel, BtnExit; separators ToolButton7, ToolButton9, ToolButton1, ToolButton5,
// ToolButton4. BtnUndo and BtnSave start disabled; every other button starts enabled.

#include "furniture/Glyphs.h"
#include "furniture/ToolBar.h"

TToolBar* CreateRecordToolBar(QWidget* parent);
