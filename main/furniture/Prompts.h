#pragma once
// The two prompt kinds of the maintenance windows, the record-deletion confirmation of grids and
// navigators, and the standard error box. Every window reaches them through
// PromptService::current(), so that tests can install recording prompts of their own and answer
// them:
//
//   if (PromptService::current().AskQuestion("您確定要保存這筆記錄嗎？")) { ... }
//   PromptService::current().ShowInformation("保存成功");

#include <QList>
#include <QObject>
#include <QString>

// The title of the two prompt kinds.
inline const QString kPromptTitle = QStringLiteral("信息提示");
// The record-deletion confirmation of grids and navigators.
inline const QString kDeleteRecordQuestion = QStringLiteral("Delete record?");
inline const QString kConfirmTitle = QStringLiteral("Confirm");

// The error box shows the message with a full stop added when its last character sorts after
// ".", so "Table not found" becomes "Table not found." while "Done." and "Really?" stay.
QString ErrorBoxText(const QString& message);

// The program's own title, taken from its file: the name up to its first full stop, every letter
// after the first in lower case ("/opt/quote/MAIN.EXE" gives "Main").
QString ApplicationTitle(const QString& programFilePath);

enum class PromptKind { Question, Information, DeleteConfirmation, Error };

// Questions and the delete confirmation offer OK and Cancel; the others OK alone.
bool AsksOkCancel(PromptKind kind);

struct Prompt {
    PromptKind kind;
    QString text;
    QString title;
};

class PromptService : public QObject {
    Q_OBJECT
  public:
    explicit PromptService(QObject* parent = nullptr);

    // The service installed on the application object; the message-box one unless a test
    // installed its own.
    static PromptService& current();
    static void install(PromptService* service);

    // Question prompt: OK and Cancel, question icon. True only for OK; Cancel, Esc and the close
    // box all say no.
    virtual bool AskQuestion(const QString& text);
    // Information prompt: OK, information icon; returns when closed.
    virtual void ShowInformation(const QString& text);
    // The standard error box: the message by the full-stop rule, OK, error icon, the program's
    // title.
    virtual void ShowError(const QString& message);
    // "Delete record?" with OK and Cancel, asked by grids and navigators before deleting.
    virtual bool AskDeleteRecord();

  protected:
    // Shows one prompt, modal for the whole program, and says whether OK was chosen.
    virtual bool Present(const Prompt& prompt);
};
