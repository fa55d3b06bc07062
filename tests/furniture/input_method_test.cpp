// Switching the input method with the keyboard focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "furniture/InputMethod.h"
#include "support/installed_services.h"
#include "support/testkit/QtPrinters.h"

namespace {

TEST(InputMethod, FocusActivatesTheControlsInputMethodAndLeavingRestoresTheDefault) {
    // Declared before the window and therefore destroyed after it, so the recorder is still in
    // place while the controls go away.
    InstalledSwitcher switcher;

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* customerNumber = new QLineEdit(&window);  // carries no input method; focused first
    auto* name = new QLineEdit(&window);
    auto* address = new QLineEdit(&window);
    layout->addWidget(customerNumber);
    layout->addWidget(name);
    layout->addWidget(address);
    AttachInputMethod(name, kChineseInputMethod);
    AttachInputMethod(address, kChineseInputMethod);
    window.show();
    QApplication::setActiveWindow(&window);
    // Controls receive the keyboard focus only in an active window. Without it the steps below
    // would prove nothing, so the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    ASSERT_TRUE(customerNumber->hasFocus());
    EXPECT_TRUE(switcher.log->calls.isEmpty()) << "a control without a name switches nothing";

    name->setFocus();
    QApplication::processEvents();
    address->setFocus();
    QApplication::processEvents();
    customerNumber->setFocus();
    QApplication::processEvents();
    // Entering name activates; going on to address first restores the default and then activates
    // again, although both carry the same method; returning to customerNumber only restores.
    EXPECT_EQ(switcher.log->calls,
              (QStringList{"Activate 中文 (简体) - 微软拼音", "RestoreDefault",
                           "Activate 中文 (简体) - 微软拼音", "RestoreDefault"}));
    EXPECT_EQ(InputMethodOf(name), kChineseInputMethod);
    EXPECT_TRUE(InputMethodOf(customerNumber).isEmpty());
}

}  // namespace
