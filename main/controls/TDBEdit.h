#pragma once
// An edit box bound to one column of a data source's current row.
//
//   auto* edit = new TDBEdit(panel);
//   edit->SetDataSource(DataSourceMaster);
//   edit->SetDataField("Cust_no");
//   edit->SetImeName(kChineseInputMethod);
//   connect(edit, &TDBEdit::Change, this, [this] { ... });
//
// It shows the column and follows every change of the data set. Typing (a character,
// Backspace, paste, cut) starts editing the row through the data source's AutoEdit; a
// character the column cannot hold is refused with a beep; Escape puts the column's value
// back. The text goes into the column when the box loses the focus and whenever the data set
// gathers pending texts (Post, moving on); text that the program sets counts as typed. A text
// the column refuses is reported in the standard error box and the box keeps the focus with
// its text selected. A text column limits the characters that can be typed to its width. A
// text the program puts in (the column shown for another row, a text set by a command) is
// shown from its first character, the cursor at the start.

#include <QLineEdit>

#include "data/TFieldDataLink.h"

class TDBEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit TDBEdit(QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataField(const QString& name);
    QString DataField() const { return link_.FieldName(); }
    TField* Field() const { return link_.Field(); }

    // Characters the box takes; 0 (the default) takes as many as a text column holds.
    void SetMaxLength(int length);

    // The input method activated while the box has the focus.
    void SetImeName(const QString& name);
    QString ImeName() const;

    // Whether a text typed or set by the program waits to be written into the column.
    bool HasPendingText() const { return link_.IsModified(); }
    // Shows the column's value again, dropping a pending text.
    void Reset() { link_.Reset(); }
    // Writes a pending text into the column now. A text the column refuses is reported in the
    // error box, selected whole, and the box takes the focus back: false then.
    bool TryUpdateRecord();
    // The user changed the text by other means than a key (a pick from a list, the context
    // menu): start editing the row and keep the text, or put the value back when the row
    // cannot change.
    void AdoptUserText();

  signals:
    // Every change of the text: typed, set by the program, or shown for another row.
    void Change();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    bool BeginEditing();
    bool MendCutCharacter();
    void ShowField();
    int LimitFor(const QString& shown) const;

    TFieldDataLink link_;
    int maxLength_ = 0;
    bool showing_ = false;  // the text changes because the column is shown, not typed
    bool edited_ = false;   // the coming text change is the user's, not the program's
};
