/*
 * Sorts a key press into a KeyIntent and strips unpaired surrogates from text, keeping no state of
 * its own. ClassifyKey tests for Escape, then printable text, then editing keys, and the first
 * match decides.
 */
#include "controls/TypingRules.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <algorithm>

#include "data/TField.h"

namespace {

// Empty text needs its own test, since all_of is true for an empty range. Surrogates are let
// through because isPrint is false for half a pair.
bool IsPrintable(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                          [](QChar c) { return c.isPrint() || c.isSurrogate(); });
}

bool ChangesText(const QKeyEvent& event) {
    static const QKeySequence::StandardKey kEditingKeys[] = {
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
    };
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete) {
        return true;
    }
    return std::any_of(std::begin(kEditingKeys), std::end(kEditingKeys),
                       [&](QKeySequence::StandardKey key) { return event.matches(key); });
}

}  // namespace

KeyIntent ClassifyKey(const QKeyEvent& event, const TField* field) {
    if (event.key() == Qt::Key_Escape) {
        return KeyIntent::Escape;
    }
    const QString text = event.text();
    // With Ctrl or Meta held, text is not taken as typing: Ctrl+V goes on to ChangesText and is
    // Modifying, Ctrl+C ends as Other.
    const bool withCommand = event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!withCommand && IsPrintable(text)) {
        // Without a field, any printable text is accepted.
        const bool accepted = !field || std::all_of(text.begin(), text.end(),
                                                    [&](QChar c) { return field->IsValidChar(c); });
        return accepted ? KeyIntent::Modifying : KeyIntent::RefusedCharacter;
    }
    return ChangesText(event) ? KeyIntent::Modifying : KeyIntent::Other;
}

QString WholeCharacters(const QString& text) {
    QString whole;
    whole.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A pair is copied whole and ++i skips its low half; "A", a lone high half, "B" gives
        // "AB".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            whole += c;
            whole += text[++i];
        } else if (!c.isSurrogate()) {
            whole += c;
        }
    }
    return whole;
}
