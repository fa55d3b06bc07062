#pragma once
// What the firm sets for what leaves the office, under [output] in the program's settings file
// (the one that names the database server):
//
//   [output]
//   toolbar=true                  ; the print and spreadsheet buttons of the windows work
//   firm_name=大成包裝有限公司       ; the letterhead
//   firm_address=...
//   firm_phone=...
//   logo=/path/to/logo.png        ; optional
//   paper=A4                      ; A4 (the default), A5, Letter, Legal, B5

#include <QPageSize>
#include <QString>

struct Letterhead {
    QString firmName;
    QString firmAddress;
    QString firmPhone;
    QString logoFile;
};

struct OutputSettings {
    bool toolbar = false;
    Letterhead letterhead;
    QPageSize paper{QPageSize::A4};
};

OutputSettings ReadOutputSettings();
