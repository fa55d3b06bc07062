// The quotation window as the main window opens it, and pictures of it with the sample rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include "MainUnt.h"
#include "controls/TDBEdit.h"
#include "controls/TDBGrid.h"
#include "engine/Databases.h"
#include "quotation/CustomFindUnt.h"
#include "quotation/QuotationUnt.h"
#include "support/clerk_hands.h"
#include "support/first_row.h"
#include "support/grid_hands.h"
#include "support/installed_services.h"
#include "support/testkit/QtPrinters.h"
#include "support/testkit/Screens.h"
#include "support/working_database.h"

namespace {

class QuotationInMainWindowTest : public ::testing::Test,
                                  protected ClerkHands,
                                  protected GridHands {
  protected:
    QuotationInMainWindowTest() {
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }

    // Chooses "報價單維護" as the clerk does.
    TQuotation* Open() {
        Choose(&frame, "Nquotation");
        QMdiSubWindow* child = frame.Workspace()->activeSubWindow();
        EXPECT_NE(child, nullptr);
        return child ? qobject_cast<TQuotation*>(child->widget()) : nullptr;
    }
    static void ShowPage(QWidget* window, const char* page) {
        Control<QTabWidget>(window, "PageControl1")->setCurrentWidget(Control(window, page));
        QApplication::processEvents();
    }

    // How many pixels of the widget as drawn are clearly red (text edges are blended).
    static int ReddishPixels(QWidget* widget) {
        const QImage image = widget->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 150 && c.green() < 110 && c.blue() < 110;
            }
        }
        return count;
    }

    testsupport::WorkingDatabase db;
    Databases databases = Databases::Choose();  // after db, which may name the server
    InstalledPrompts prompts;
    TMainFrm frame{databases};
};

}  // namespace

TEST_F(QuotationInMainWindowTest, MenuItemOpensAnotherQuotationWindowAtTheTopLeft) {
    QPointer<TQuotation> first = Open();
    QPointer<TQuotation> second = Open();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    const QList<QMdiSubWindow*> children = frame.Workspace()->subWindowList();
    ASSERT_EQ(children.size(), 2);
    for (QMdiSubWindow* child : children) {
        EXPECT_EQ(child->geometry(), QRect(0, 0, 550, 450));
        EXPECT_EQ(child->windowTitle(), "報價基本資料維護");
    }
    EXPECT_EQ(frame.Workspace()->activeSubWindow()->widget(), second.data());

    // Exit closes the window whose toolbar holds the button, and only that one.
    Click(second, "BtnExit");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(frame.Workspace()->subWindowList().size(), 1);
}

TEST_F(QuotationInMainWindowTest, CloseBoxFreesTheWindowAndItsLookupWindows) {
    QPointer<TQuotation> window = Open();
    Click(window, "BtnCustNoFind");
    QPointer<TCustmoterFindFrm> lookup = window->findChild<TCustmoterFindFrm*>();
    ASSERT_FALSE(lookup.isNull());
    frame.Workspace()->activeSubWindow()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(lookup.isNull());
    EXPECT_TRUE(frame.Workspace()->subWindowList().isEmpty());
}

// However many windows a workstation opens on the server, they share its sessions: every one of
// these may write (the lookup windows' connection too), so one session serves them all.
// The windows write through one session; their fetches stream on reading sessions, of which
// at most two wait for the next fetch once every window has its rows.
TEST_F(QuotationInMainWindowTest, EveryWindowSharesOneWritingSessionAndTwoReadingOnes) {
    if (!db.onServer()) {
        GTEST_SKIP() << "about sessions on the server; each window opens the file itself";
    }
    QPointer<TQuotation> first = Open();
    QPointer<TQuotation> second = Open();
    Choose(&frame, "Ncustomer");
    ASSERT_TRUE(first && second);
    for (TQuotation* window : {first.data(), second.data()}) {
        Click(window, "BtnCustNoFind");
        Click(window, "BtnCustNoFind");
        ShowPage(window, "QuotationFind");
        Click(window, "BtnFind");
    }
    EXPECT_EQ(frame.Workspace()->subWindowList().size(), 3);
    // The sessions on this case's database other than the one asking, reading ones or not; a
    // session let go may take the server a moment to end.
    const auto sessions = [this](const char* reading) {
        return db
            .column("pg_stat_activity",
                    QStringLiteral("datname = current_database() and pid <> pg_backend_pid() and "
                                   "application_name %1 like '%(reading)'")
                        .arg(reading))
            .count("t");
    };
    QElapsedTimer clock;
    clock.start();
    while (sessions("") > 2 && clock.elapsed() < 5000) {
        QTest::qWait(20);
    }
    EXPECT_EQ(sessions("not"), 1);
    EXPECT_LE(sessions(""), 2);
}

TEST_F(QuotationInMainWindowTest, Screenshots) {
    TQuotation* window = Open();
    ASSERT_NE(window, nullptr);
    testkit::SaveScreenshot(frame.grab().toImage(), "quotation_opened.png");
    EXPECT_GT(ReddishPixels(Control(window, "Label3")), 0) << "the quotation number in red";
    EXPECT_EQ(ReddishPixels(Control(window, "Label2")), 0);

    ShowPage(window, "QuotationFind");
    Click(window, "BtnFind");
    ClickCell(Control<TDBGrid>(window, "DBGrid1"), 3, 1);
    EXPECT_EQ(Control<TDBGrid>(window, "DBGrid2")->model()->rowCount(), 2);
    testkit::SaveScreenshot(frame.grab().toImage(), "quotation_find_page.png");

    ShowPage(window, "QuotationInput");
    testsupport::AwaitFirstRow(window->CustomerQuery());
    EXPECT_EQ(Control<TDBEdit>(window, "DBEdit2")->text(), "昆山精密");
    testkit::SaveScreenshot(frame.grab().toImage(), "quotation_input_page.png");

    Click(window, "BtnCustNoFind");
    auto* lookup = window->findChild<TCustmoterFindFrm*>();
    ASSERT_NE(lookup, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lookup));
    testkit::SaveScreenshot(lookup->grab().toImage(), "customer_lookup_window.png");
}
