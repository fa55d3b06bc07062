#include "controls/TDBComboBox.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include "furniture/AccessibleNames.h"
#include "furniture/InputMethod.h"

TDBComboBox::TDBComboBox(QWidget* parent) : QComboBox(parent), textBox_(new TDBEdit(this)) {
    InstallDropDownNames();  // before anything asks what the box is called
    setEditable(true);
    setLineEdit(textBox_);
    setInsertPolicy(QComboBox::NoInsert);  // typed texts never join the list
    connect(textBox_, &TDBEdit::Change, this, &TDBComboBox::Change);
    connect(this, &QComboBox::activated, textBox_, [this] {
        textBox_->AdoptUserText();
        textBox_->end(false);  // a picked item is the user's text: the cursor after it
    });
}

void TDBComboBox::SetItems(const QStringList& items) {
    const QSignalBlocker keepText(textBox_);
    const QString text = textBox_->text();
    const int cursor = textBox_->cursorPosition();
    clear();
    addItems(items);
    textBox_->setText(text);
    textBox_->setCursorPosition(cursor);
}

void TDBComboBox::SetImeName(const QString& name) {
    AttachInputMethod(this, name);
}

QString TDBComboBox::ImeName() const {
    return InputMethodOf(this);
}

QStringList TDBComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i) {
        items << itemText(i);
    }
    return items;
}

// The list's current item follows the shown text, so that the arrow keys and the open list
// start from it. The text and the cursor stay as they are.
void TDBComboBox::SelectItemOfText() {
    const QString text = textBox_->text();
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index == currentIndex()) {
        return;
    }
    const int cursor = textBox_->cursorPosition();
    const QSignalBlocker quietBox(this);
    const QSignalBlocker quietText(textBox_);
    setCurrentIndex(index);
    textBox_->setText(text);
    textBox_->setCursorPosition(cursor);
}

void TDBComboBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F4:
            SelectItemOfText();
            break;
        default:
            break;
    }
    QComboBox::keyPressEvent(event);
}

void TDBComboBox::wheelEvent(QWheelEvent* event) {
    SelectItemOfText();
    QComboBox::wheelEvent(event);
}

void TDBComboBox::showPopup() {
    SelectItemOfText();
    QComboBox::showPopup();
}
