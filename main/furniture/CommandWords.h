#pragma once
// The words the windows' menus use for the record commands. A button that shows only a glyph is
// called by them for assistive technology, so a screen reader says of the button what the menu
// item of the same command says.

#include <QString>

namespace CommandWords {
inline const QString kNew = QStringLiteral("新增");
inline const QString kEdit = QStringLiteral("修改");
inline const QString kDelete = QStringLiteral("刪除");
inline const QString kCancel = QStringLiteral("取消");
inline const QString kSave = QStringLiteral("保存");
inline const QString kFirst = QStringLiteral("第一筆");
inline const QString kPrior = QStringLiteral("上一筆");
inline const QString kNext = QStringLiteral("下一筆");
inline const QString kLast = QStringLiteral("最後一筆");
inline const QString kRefresh = QStringLiteral("重新整理");
inline const QString kPrint = QStringLiteral("列印");
inline const QString kExport = QStringLiteral("匯出");
inline const QString kExit = QStringLiteral("離開");
}  // namespace CommandWords
