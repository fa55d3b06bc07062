// What assistive technology hears of Main's windows, through Qt's accessibility interfaces (what
// the accessibility bus passes on): every control a clerk can reach has a name, the names are the
// words the clerk reads beside a box or on a command, and a command pressed through an
// accessibility action returns before its prompt opens.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTest>

#include "shell/main_window_rig.h"

namespace {

class AccessibleNamesTest : public MainWindowRig {
  protected:
    static QAccessibleInterface* Accessible(QObject* control) {
        return QAccessible::queryAccessibleInterface(control);
    }
    static QString Name(QObject* control) { return Accessible(control)->text(QAccessible::Name); }
};

// Whether the control is part of what its window shows: not hidden itself or inside a hidden
// container, except for the page of a page control that is not the open one.
bool Shown(const QWidget* control) {
    for (const QWidget* w = control; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        if (w->isHidden() && qobject_cast<const QStackedWidget*>(w->parentWidget()) == nullptr) {
            return false;
        }
    }
    return true;
}

// A control the clerk can reach: one that takes the focus by Tab or a click, or any button.
bool Interactive(const QWidget* control) {
    return Shown(control) && ((control->focusPolicy() & Qt::TabFocus) != 0 ||
                              qobject_cast<const QAbstractButton*>(control) != nullptr);
}

TEST_F(AccessibleNamesTest, EveryControlAClerkCanReachHasANameAndNoNewTooltip) {
    Open("Ncustomer");
    QWidget* quotation = Open("Nquotation");
    Click(quotation, "BtnCustNoFind");  // a lookup window too
    int reached = 0;
    for (QWidget* control : frame.findChildren<QWidget*>()) {
        if (!Interactive(control)) {
            continue;
        }
        ++reached;
        const QString described = QString("%1 %2 in %3")
                                      .arg(control->metaObject()->className(),
                                           control->objectName(), control->window()->objectName());
        EXPECT_FALSE(Name(control).trimmed().isEmpty()) << described.toStdString();
        EXPECT_EQ(Name(control), Name(control).trimmed()) << described.toStdString();
        EXPECT_TRUE(control->toolTip().isEmpty()) << described.toStdString();
    }
    EXPECT_GT(reached, 80) << "the three windows' controls were all looked at";

    QStringList menuItems;  // the main window's menus are read by their captions
    for (QAction* item : frame.menuBar()->actions()) {
        menuItems << Accessible(frame.menuBar())->child(menuItems.size())->text(QAccessible::Name);
        for (QAction* entry : item->menu()->actions()) {
            EXPECT_TRUE(entry->isSeparator() || !entry->text().isEmpty());
        }
    }
    EXPECT_EQ(menuItems, QStringList({"檔案(F)", "基本資料(M)", "系統(H)"}));
}

TEST_F(AccessibleNamesTest, BoxesAreNamedByTheirLabelsAndButtonsByTheirCommands) {
    struct Expected {
        const char* control;
        const char* name;
        const char* label;  // the label the box is "labelled by", or none
    };
    const Expected toolbar[] = {
        {"BtnNew", "新增", nullptr},     {"BtnEdit", "修改", nullptr},
        {"BtnDel", "刪除", nullptr},     {"BtnUndo", "取消", nullptr},
        {"BtnSave", "保存", nullptr},    {"BtnTop", "第一筆", nullptr},
        {"BtnBack", "上一筆", nullptr},  {"BtnNext", "下一筆", nullptr},
        {"BtnEnd", "最後一筆", nullptr}, {"BtnPrint", "列印", nullptr},
        {"BtnExcel", "匯出", nullptr},   {"BtnExit", "離開", nullptr},
    };
    const Expected customer[] = {
        {"edtname", "公司簡稱", "Label10"},
        {"Edtaddress", "公司地址", "Label2"},
        {"BtnFind", "查詢", nullptr},
        {"BtnCancel", "取消", nullptr},
        {"DBGrid1", "客戶基本資料維護", nullptr},
        {"DBEdit1", "客戶編號", "Label1"},
        {"DBEdit2", "公司簡稱", "Label11"},
        {"DBEdit3", "公司名稱", "Label4"},
        {"DBEdit4", "公司地址", "Label5"},
        {"DBEdit5", "聯繫人", "Label6"},
        {"DBEdit6", "電話1", "Label7"},
        {"DBEdit7", "電話2", "Label8"},
        {"DBEdit8", "傳真", "Label12"},
        {"DBEdit9", "E-mail", "Label13"},
        {"DBEdit11", "郵編", "Label15"},
        {"DBComboBox1", "業務員", "Label9"},
        {"DBEdit10", "維護日期", "Label14"},
    };
    const Expected quotation[] = {
        {"EdtCustNo", "客戶編號", "Label13"},
        {"EdtQuotationNumber", "報價單號", "Label1"},
        {"BtnFind", "查詢", nullptr},
        {"DBGrid1", "報價單", nullptr},
        {"DBGrid2", "報價明細", nullptr},
        {"DBEdit1", "客戶編號", "Label2"},
        {"BtnCustNoFind", "查詢客戶", nullptr},
        {"DBEdit2", "公司簡稱", nullptr},
        {"DBEdit3", "報價單號", "Label3"},
        {"DBComboBox5", "業務員", "Label12"},
        {"DBComboBox1", "付款方式", "Label4"},
        {"DBComboBox3", "交貨方式", "Label6"},
        {"DBEdit4", "稅別", "Label8"},
        {"DBComboBox2", "付款條件", "Label5"},
        {"DBComboBox4", "幣別", "Label7"},
        {"DBEdit5", "稅率", "Label9"},
        {"DBEdit6", "報價日期", "Label10"},
        {"DBEdit7", "有效日期", "Label11"},
        {"DBGrid3", "報價明細輸入", nullptr},
        {"nbFirst", "第一筆", nullptr},
        {"nbPrior", "上一筆", nullptr},
        {"nbNext", "下一筆", nullptr},
        {"nbLast", "最後一筆", nullptr},
        {"nbInsert", "新增", nullptr},
        {"nbDelete", "刪除", nullptr},
        {"nbEdit", "修改", nullptr},
        {"nbPost", "保存", nullptr},
        {"nbCancel", "取消", nullptr},
        {"nbRefresh", "重新整理", nullptr},
    };
    const auto check = [this](QWidget* window, const Expected& expected) {
        SCOPED_TRACE(expected.control);
        QWidget* control = Control(window, expected.control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(Name(control), QString(expected.name));
        const auto labels = Accessible(control)->relations(QAccessible::Label);
        if (expected.label == nullptr) {
            EXPECT_TRUE(labels.isEmpty());
            return;
        }
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.first().first->object(), Control(window, expected.label));
    };
    QWidget* customerWindow = Open("Ncustomer");
    for (const Expected& e : customer) {
        check(customerWindow, e);
    }
    for (const Expected& e : toolbar) {
        check(customerWindow, e);
    }
    QWidget* quotationWindow = Open("Nquotation");
    for (const Expected& e : quotation) {
        check(quotationWindow, e);
    }
    for (const Expected& e : toolbar) {
        check(quotationWindow, e);
    }
    Click(quotationWindow, "BtnCustNoFind");
    QWidget* lookup = Control(quotationWindow, "CustmoterFindFrm");
    ASSERT_NE(lookup, nullptr);
    check(lookup, {"DBGrid1", "客戶資料查詢", nullptr});
}

// A drop-down box is called by its label and tells what it holds as its value; the name box
// beside the customer number tells the customer's name.
TEST_F(AccessibleNamesTest, BoxesTellWhatTheyHoldAsTheirValue) {
    QWidget* customer = Open("Ncustomer");
    QAccessibleInterface* sales = Accessible(Control(customer, "DBComboBox1"));
    EXPECT_EQ(sales->text(QAccessible::Name), "業務員");
    EXPECT_EQ(sales->text(QAccessible::Value), "業務甲") << "S001's salesman";
    EXPECT_EQ(Accessible(Control(customer, "DBEdit2"))->text(QAccessible::Value), "大成五金");
    QWidget* quotation = Open("Nquotation");
    EXPECT_EQ(Accessible(Control(quotation, "DBEdit2"))->text(QAccessible::Value), "大成五金");
}

// A script or screen reader that presses Save is answered at once; the question comes after.
TEST_F(AccessibleNamesTest, APressThroughTheAccessibilityInterfaceReturnsBeforeThePrompt) {
    QWidget* customer = Open("Ncustomer");
    const auto press = [this](QWidget* button) {
        QAccessibleActionInterface* actions = Accessible(button)->actionInterface();
        ASSERT_NE(actions, nullptr);
        actions->doAction(QAccessibleActionInterface::pressAction());
    };
    press(Control(customer, "BtnNew"));
    QApplication::processEvents();
    ASSERT_TRUE(Control(customer, "BtnSave")->isEnabled());
    TypeInto(Control(customer, "DBEdit2"), "Abc");
    prompts.log->ClearLog();
    press(Control(customer, "BtnSave"));
    press(Control(customer, "BtnSave"));  // a second press while the first waits is dropped
    EXPECT_TRUE(prompts.log->Texts().isEmpty()) << "the press returned before the question";
    QApplication::processEvents();
    EXPECT_EQ(prompts.log->Texts(), QStringList({"您確定要保存這筆記錄嗎？", "保存成功"}));
}

}  // namespace
