#pragma once
// Rows drawn for paper under a title: the column titles at the head of every page, the rows
// below, "第 1 頁 / 共 N 頁" at the foot. The customer register's printout.

#include <QString>

#include "output/TableExport.h"

class QPagedPaintDevice;

// Draws the table on a device whose page size is set; returns the number of pages.
int PaintTable(QPagedPaintDevice& device, const QString& title, const ExportTable& table);
