#pragma once
// The quotation as paper shows it, drawn on any paged device: a PDF file or a printer. The
// letterhead and the title 報價單, the customer and the header's terms, the lines in serial
// order under a table header that every page repeats, the sum, the tax and the total, and
// "第 1 頁 / 共 N 頁" at the foot of each page. What is stored is printed as stored; a missing
// value prints empty.

#include <QString>

#include "output/OutputSettings.h"
#include "output/QuotationSheet.h"

class QPagedPaintDevice;

// Draws the quotation on a device whose page size is set; returns the number of pages.
int PaintQuotation(QPagedPaintDevice& device, const QuotationSheet& sheet,
                   const Letterhead& letterhead);

// Writes the quotation as a PDF file, whole or not at all; throws std::runtime_error with a
// sentence when the file cannot be written.
void WriteQuotationPdf(const QString& path, const QuotationSheet& sheet,
                       const OutputSettings& settings);
