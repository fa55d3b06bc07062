#pragma once
// The questions and notices of the maintenance windows' Delete and Save commands.

#include <QString>

namespace RecordPrompts {
inline const QString kDeleteQuestion = QStringLiteral("您確定要刪除這筆記錄嗎？");
inline const QString kSaveQuestion = QStringLiteral("您確定要保存這筆記錄嗎？");
inline const QString kSaved = QStringLiteral("保存成功");
inline const QString kModifyQuestion = QStringLiteral("您確定要修改這筆記錄嗎？");
inline const QString kModified = QStringLiteral("修改成功");
}  // namespace RecordPrompts
