#pragma once
// What a clerk does at a window, for the window tests: controls found by their object names,
// clicks on buttons and menu items, and keys typed where the focus is. A fixture derives from
// ClerkHands to call these by their plain names; what the prompts showed is read from the
// recording prompts (support/recording_services.h).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QWidget>

struct ClerkHands {
    // The control named `name` in the window; the test fails, naming it, when there is none.
    template <class T = QWidget>
    static T* Control(const QObject* window, const char* name) {
        T* control = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static QAbstractButton* Button(const QObject* window, const char* name) {
        return Control<QAbstractButton>(window, name);
    }

    // A click lets the program finish what the click started before the test looks.
    static void Click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void Click(const QObject* window, const char* button) { Click(Button(window, button)); }
    // Chooses the menu item named `item`, as a click on it in its opened menu does.
    static void Choose(const QObject* window, const char* item) {
        Control<QAction>(window, item)->trigger();
        QApplication::processEvents();
    }

    // Tabs into the control: a box's text is selected, so typing replaces it.
    static void Focus(QWidget* control) {
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Keys go to whatever has the focus, as the clerk's keyboard does: the first key may open
    // a grid's cell editor for the rest. Characters past Latin-1 (Chinese) have no key code.
    static void Type(const QString& text) {
        for (const QChar c : text) {
            if (c.unicode() < 0x100) {
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(0),
                                    QString(c), Qt::NoModifier);
            }
        }
    }
    // Some keys (Return in a cell editor) take effect through the event loop.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();
    }
    // Tabs into a box and types over its text; the text reaches the row when the box is left.
    static void TypeInto(QWidget* box, const QString& text) {
        Focus(box);
        Type(text);
    }
    // Types after a box's text: the focus arrives without selecting it, and End takes the
    // cursor past the text (a box shows a text from its start, the cursor there).
    static void TypeAfter(QWidget* box, const QString& text) {
        box->setFocus();
        QApplication::processEvents();
        QTest::keyClick(box, Qt::Key_End);
        Type(text);
    }
};
