/*
 * Turns each kind of question or notice into a Prompt and passes it to the virtual Present, which
 * shows a message box and reports whether OK was chosen. Overriding Present alone therefore
 * intercepts all four public prompts, with their final text and title.
 */
#include "furniture/Prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "furniture/InstalledService.h"

QString ErrorBoxText(const QString& message) {
    // The test compares character codes: letters, digits and a question mark sort after the full
    // stop, while "!" and ")" sort before it, so "Failed (5)" stays unchanged. The empty check
    // must come first, as back() needs a character.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

QString ApplicationTitle(const QString& programFilePath) {
    const QString fileName = QFileInfo(programFilePath).fileName();
    // Without a full stop indexOf gives -1, and left(-1) returns the whole name.
    const QString name = fileName.left(fileName.indexOf(QLatin1Char('.')));
    // A name such as ".exe" leaves nothing before the full stop, and front() needs a character.
    if (name.isEmpty()) {
        return name;
    }
    return name.front() + name.mid(1).toLower();
}

PromptService::PromptService(QObject* parent) : QObject(parent) {}

PromptService& PromptService::current() {
    return CurrentService<PromptService>();
}

void PromptService::install(PromptService* service) {
    InstallService(service);
}

bool PromptService::AskQuestion(const QString& text) {
    return Present({PromptKind::Question, text, kPromptTitle});
}

void PromptService::ShowInformation(const QString& text) {
    Present({PromptKind::Information, text, kPromptTitle});
}

void PromptService::ShowError(const QString& message) {
    Present({PromptKind::Error, ErrorBoxText(message),
             ApplicationTitle(QCoreApplication::applicationFilePath())});
}

bool PromptService::AskDeleteRecord() {
    return Present({PromptKind::DeleteConfirmation, kDeleteRecordQuestion, kConfirmTitle});
}

namespace {

QMessageBox::Icon IconOf(PromptKind kind) {
    switch (kind) {
        case PromptKind::Question:
        case PromptKind::DeleteConfirmation:
            return QMessageBox::Question;
        case PromptKind::Information:
            return QMessageBox::Information;
        case PromptKind::Error:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

bool AsksOkCancel(PromptKind kind) {
    return kind == PromptKind::Question || kind == PromptKind::DeleteConfirmation;
}

bool PromptService::Present(const Prompt& prompt) {
    const QMessageBox::StandardButtons buttons =
        AsksOkCancel(prompt.kind) ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok;
    QMessageBox box(IconOf(prompt.kind), prompt.title, prompt.text, buttons,
                    QApplication::activeWindow());
    // Every window of the program waits for the answer; Esc and the close box mean Cancel.
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    // With OK as the only button, Esc counts as OK, so Present returns true for notices however
    // they are closed.
    box.setEscapeButton(AsksOkCancel(prompt.kind) ? QMessageBox::Cancel : QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}
