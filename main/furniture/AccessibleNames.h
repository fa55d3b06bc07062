#pragma once
// What assistive technology (a screen reader, a test script on the accessibility bus) calls a
// control: the words the clerk reads beside it or on the command it runs. Nothing on the screen
// changes: no tooltip, no caption.
//
//   NameByLabel(Label10, edtname);   // edtname is "公司簡稱", and Label10 labels it
//   DBGrid3->setAccessibleName(GroupBox4->title());

class QLabel;
class QWidget;

// The label names the control beside it by its caption without the blanks it ends in, and
// becomes its buddy, so that the control is "labelled by" it. A drop-down box's list and text box
// take the same name.
void NameByLabel(QLabel* label, QWidget* control);

// Qt on Linux calls a drop-down box by the text it shows ("業務甲" for the salesman box); once
// this is installed, any drop-down box is called by its own name, or its label's, and tells its
// text as its value. Installing it again changes nothing.
void InstallDropDownNames();
