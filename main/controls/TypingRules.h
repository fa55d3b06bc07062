#pragma once
// What a key press means to a control that edits one field: a key that changes the text
// starts editing the row first, a character the field cannot hold is refused with a beep, and
// Escape puts the field's value back.

#include <QString>
#include <exception>

#include "engine/DatabaseError.h"

class QKeyEvent;
class TField;

enum class KeyIntent {
    Other,             // moves the cursor, selects, copies: no change of the text
    Modifying,         // a printable character, Backspace, Delete, paste, cut, undo
    RefusedCharacter,  // a printable character that the field does not accept
    Escape,
};

KeyIntent ClassifyKey(const QKeyEvent& event, const TField* field);

// The text without halves of characters that take two UTF-16 units (left by a cut).
QString WholeCharacters(const QString& text);
