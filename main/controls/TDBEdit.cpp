#include "controls/TDBEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <utility>

#include "controls/TypingRules.h"
#include "data/TField.h"
#include "furniture/InputMethod.h"
#include "windowkit/CommandGuard.h"

namespace {
constexpr int kUnlimited = 32767;  // QLineEdit's own default
}

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent) {
    link_.onDataChange = [this] { ShowField(); };
    link_.onUpdateData = [this] { link_.Field()->SetAsString(text()); };
    connect(this, &QLineEdit::textChanged, this, [this] {
        const bool edited = std::exchange(edited_, false);
        if (MendCutCharacter()) {
            return;  // the mended text comes round again
        }
        if (!edited) {
            home(false);  // a text the program set is shown from its first character
        }
        if (!showing_) {
            link_.Modified();
        }
        emit Change();
    });
    // Qt emits textEdited for the user's edits only, just before their textChanged.
    connect(this, &QLineEdit::textEdited, this, [this] {
        AdoptUserText();
        edited_ = true;
    });
}

// The box cuts a text at its length in UTF-16 units, which can split a character of two
// (an emoji) and leave half of it, stored as "?": the half is left out.
bool TDBEdit::MendCutCharacter() {
    const QString whole = WholeCharacters(text());
    if (whole.size() == text().size()) {
        return false;
    }
    const int cursor = cursorPosition();
    setText(whole);
    setCursorPosition(std::min(cursor, static_cast<int>(whole.size())));
    return true;
}

void TDBEdit::SetDataSource(TDataSource* source) {
    link_.SetDataSource(source);
    link_.Reset();
}

void TDBEdit::SetDataField(const QString& name) {
    link_.SetFieldName(name);
}

void TDBEdit::SetMaxLength(int length) {
    maxLength_ = length;
    showing_ = true;
    QLineEdit::setMaxLength(LimitFor(text()));
    showing_ = false;
}

void TDBEdit::SetImeName(const QString& name) {
    AttachInputMethod(this, name);
}

QString TDBEdit::ImeName() const {
    return InputMethodOf(this);
}

// A value longer than its column (a file written by another program) is shown whole.
int TDBEdit::LimitFor(const QString& shown) const {
    if (maxLength_ > 0) {
        return maxLength_;
    }
    const TField* field = Field();
    if (field && field->DataType() == FieldKind::String && field->Size() > 0) {
        return std::max(field->Size(), static_cast<int>(shown.size()));
    }
    return kUnlimited;
}

void TDBEdit::ShowField() {
    const TField* field = Field();
    const QString value = field ? field->AsString() : QString();
    showing_ = true;
    QLineEdit::setMaxLength(LimitFor(value));
    setText(value);
    home(false);  // setText moves the cursor to the end even when the text stays the same
    showing_ = false;
}

bool TDBEdit::BeginEditing() {
    bool editing = false;
    if (Field() && !isReadOnly()) {
        RunGuarded([&] { editing = link_.Edit(); });
    }
    if (!editing) {
        QApplication::beep();
    }
    return editing;
}

void TDBEdit::AdoptUserText() {
    if (link_.Editing()) {
        return;
    }
    const QString typed = text();
    const int cursor = cursorPosition();
    if (!BeginEditing()) {
        Reset();
        return;
    }
    if (text() != typed) {
        setText(typed);  // starting a row in an empty data set showed the new, empty row
        setCursorPosition(cursor);
    }
}

bool TDBEdit::TryUpdateRecord() {
    const QString error = ErrorOf([this] { link_.UpdateRecord(); });
    if (error.isEmpty()) {
        return true;
    }
    selectAll();
    setFocus();
    ShowCommandError(error);
    return false;
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
    switch (ClassifyKey(*event, Field())) {
        case KeyIntent::Escape:
            Reset();
            selectAll();
            event->accept();
            return;
        case KeyIntent::RefusedCharacter:
            QApplication::beep();
            event->accept();
            return;
        case KeyIntent::Modifying:
            if (!isReadOnly() && !link_.Editing() && !BeginEditing()) {
                event->accept();
                return;
            }
            break;
        case KeyIntent::Other:
            break;
    }
    QLineEdit::keyPressEvent(event);
}

// Moving to another control writes the text; a window or a popup taking the focus does not.
void TDBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        TryUpdateRecord();
    }
}
