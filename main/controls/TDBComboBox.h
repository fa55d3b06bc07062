#pragma once
// A drop-down box bound to one column of a data source's current row: its text box is a
// TDBEdit (same display, typing and writing rules), and its list is fixed when the window is
// built, shown in the given order. Any other text can be typed as well.
//
//   auto* box = new TDBComboBox(panel);
//   box->SetItems({"支票", "現金", "月結30天", "國外T/T"});
//   box->SetDataSource(DataSourceMaster);
//   box->SetDataField("pay_mode");
//   connect(box, &TDBComboBox::Change, this, [this] { ... });
//
// Picking an item (with the mouse, the arrow keys or the wheel) counts as typing it.

#include <QComboBox>

#include "controls/TDBEdit.h"

class TDBComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit TDBComboBox(QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source) { textBox_->SetDataSource(source); }
    TDataSource* DataSource() const { return textBox_->DataSource(); }
    void SetDataField(const QString& name) { textBox_->SetDataField(name); }
    QString DataField() const { return textBox_->DataField(); }

    // The drop-down list, in this order (never sorted).
    void SetItems(const QStringList& items);
    QStringList Items() const;

    // The input method activated while the box has the focus (the box, not its text box,
    // receives the focus).
    void SetImeName(const QString& name);
    QString ImeName() const;

  signals:
    // Every change of the text, as TDBEdit::Change.
    void Change();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showPopup() override;

  private:
    void SelectItemOfText();

    TDBEdit* textBox_;
};
