// One workstation's Main as the program starts it, with its customer window opened from the menu
// and worked by a clerk through standard input: clicks on the real buttons, keys typed into the
// real boxes. Message boxes are recorded and answered OK, so that no command waits for a hand.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextStream>
#include <functional>
#include <map>

#include "MainUnt.h"
#include "controls/TDBGrid.h"
#include "customer/CustomUnt.h"
#include "furniture/CommonLook.h"
#include "furniture/QtTranslations.h"
#include "helper/HelperModes.h"
#include "support/installed_services.h"
#include "windowkit/WaitCursor.h"

namespace helper {

namespace {

// Thrown when the clerk's hand finds nothing to act on (no such control, a greyed button, a box
// that takes no focus); the command answers with it.
struct Missing {
    QString what;
};

template <class T = QWidget>
T* Find(const QObject* window, const QString& name) {
    T* control = window->findChild<T*>(name);
    if (!control) {
        throw Missing{"no control " + name};
    }
    return control;
}

// A click on a greyed button does nothing, which the command says rather than answering "ok".
void Click(const QObject* window, const QString& name) {
    auto* button = Find<QAbstractButton>(window, name);
    if (!button->isEnabled()) {
        throw Missing{name + " is disabled"};
    }
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

// Keys go where the focus is, as the clerk's keyboard sends them; Chinese characters have no
// key code and come as text.
void Type(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x100) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(0), QString(c),
                                Qt::NoModifier);
        }
    }
    QApplication::processEvents();
}

QString Shown(const QObject* window, const QString& box) {
    if (const auto* combo = window->findChild<QComboBox*>(box)) {
        return combo->currentText();
    }
    return Find<QLineEdit>(window, box)->text();
}

// A command's words after the verb, and what it answers when no error box came up.
using ClerkCommand = std::function<QString(TCustFrm&, const QString&)>;

const std::map<QString, ClerkCommand>& ClerkCommands() {
    static const std::map<QString, ClerkCommand> commands = {
        {"new",
         [](TCustFrm& window, const QString&) {
             Click(&window, "BtnNew");
             return Shown(&window, "DBEdit1");
         }},
        {"edit",
         [](TCustFrm& window, const QString&) {
             Click(&window, "BtnEdit");
             return QStringLiteral("ok");
         }},
        {"save",
         [](TCustFrm& window, const QString&) {
             Click(&window, "BtnSave");
             return QStringLiteral("ok");
         }},
        // Clicks into the box, selects what it holds and types over it.
        {"type",
         [](TCustFrm& window, const QString& rest) {
             const QString name = rest.section(' ', 0, 0);
             auto* box = Find<QLineEdit>(&window, name);
             QTest::mouseClick(box, Qt::LeftButton);
             if (!box->hasFocus()) {
                 throw Missing{name + " takes no focus"};
             }
             QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
             Type(rest.section(' ', 1));
             return QStringLiteral("ok");
         }},
        // Clicks the customer's row in the grid; answers with the number the window then shows.
        {"find",
         [](TCustFrm& window, const QString& number) {
             auto* grid = Find<TDBGrid>(&window, "DBGrid1");
             const QAbstractItemModel* rows = grid->model();
             for (int row = 0; row < rows->rowCount(); ++row) {
                 const QModelIndex cell = rows->index(row, 0);  // the number column
                 if (cell.data().toString() == number) {
                     grid->scrollTo(cell);
                     QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                       grid->visualRect(cell).center());
                     QApplication::processEvents();
                     return Shown(&window, "DBEdit1");
                 }
             }
             throw Missing{"no row " + number + " in the grid"};
         }},
        {"show", [](TCustFrm& window, const QString& box) { return Shown(&window, box); }},
    };
    return commands;
}

}  // namespace

int RunMain(const QStringList&) {
    int argc = 3;
    char program[] = "Main";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {program, platformOption, platform, nullptr};
    QApplication app(argc, argv);
    InstallQtTranslations(app, QStringLiteral("zh_TW"));
    InitApplicationLook();
    const InstalledPrompts prompts;  // before the windows, which take the service they find
    Databases databases = Databases::Choose(ShowWaitCursor);  // as main() chooses
    TMainFrm frame(databases);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame)) {
        Say("open error the main window was never shown");
        return 1;
    }
    auto* item = frame.findChild<QAction*>("Ncustomer");  // 客戶資料維護
    if (item) {
        item->trigger();
        QApplication::processEvents();
    }
    QMdiSubWindow* child = frame.Workspace()->activeSubWindow();
    auto* window = child ? qobject_cast<TCustFrm*>(child->widget()) : nullptr;
    if (!window || !QTest::qWaitForWindowExposed(window)) {
        Say("open error no customer window");
        return 1;
    }
    // Every box a command brought up that was an error, else the command's own answer.
    const auto answer = [&prompts](const QString& value) {
        const QStringList errors = prompts.log->ErrorTexts();
        prompts.log->ClearLog();
        return errors.isEmpty() ? value : "error " + errors.join(" / ");
    };
    Say(answer(
        QStringLiteral("open ok %1").arg(Find<TDBGrid>(window, "DBGrid1")->model()->rowCount())));
    QTextStream input(stdin);
    for (QString line = input.readLine(); !line.isNull() && line != "quit";
         line = input.readLine()) {
        const QString verb = line.section(' ', 0, 0);
        const auto command = ClerkCommands().find(verb);
        if (command == ClerkCommands().end()) {
            Say("error unknown command " + verb);
            continue;
        }
        try {
            Say(answer(command->second(*window, line.section(' ', 1))));
        } catch (const Missing& missing) {
            Say(answer("error " + missing.what));
        }
    }
    Say("bye");
    return 0;
}

}  // namespace helper
