// The customer lookup window opened from the quotation window, and its click rules.
#include "window_fixture.h"

namespace {

class LookupWindowTest : public QuotationWindowTest {
  protected:
    // Clicks the find button and returns the newest lookup window. Earlier ones stay children of
    // the quotation window after closing, hence the last child is taken. It can return null,
    // because ASSERT macros cannot be used in a function that returns a value; callers check the
    // result.
    TCustmoterFindFrm* OpenLookup() {
        Click(Button("BtnCustNoFind"));
        const auto lookups = window->findChildren<TCustmoterFindFrm*>();
        EXPECT_FALSE(lookups.isEmpty());
        QApplication::processEvents();
        return lookups.isEmpty() ? nullptr : lookups.last();
    }
};

}  // namespace

TEST_F(LookupWindowTest, OpensAsAnOrdinaryWindowListingEveryCustomer) {
    TCustmoterFindFrm* lookup = OpenLookup();
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->objectName(), "CustmoterFindFrm");
    EXPECT_EQ(lookup->windowTitle(), "客戶資料查詢");
    EXPECT_TRUE(lookup->isWindow());
    EXPECT_TRUE(lookup->isVisible());
    // Owned by the quotation window although it is a window of its own; the owner's end therefore
    // ends it too.
    EXPECT_EQ(lookup->parentWidget(), window.data());
    EXPECT_EQ(lookup->pos(), QPoint(299, 251));
    EXPECT_EQ(lookup->size(), QSize(406, 209));
    EXPECT_TRUE(lookup->windowFlags() & Qt::WindowMinMaxButtonsHint);

    TDBGrid* grid = lookup->Grid();
    EXPECT_EQ(grid->geometry(), lookup->rect());
    EXPECT_FALSE(grid->ReadOnly());
    EXPECT_EQ(InputMethodOf(grid), kChineseInputMethod);
    EXPECT_EQ(Rows(grid), 5);
    QStringList titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titles, QStringList({"cust_no", "cust_name", "all_name", "incaddr", "linkman", "tel1",
                                   "tel2", "fax", "PostalCode", "email", "sales", "ap_user",
                                   "ed_user", "create_date", "last_date"}));
    EXPECT_EQ(lookup->Data().ADOConnection1.Mode(), TConnectMode::cmShareDenyNone);
    // The lookup has its own data module, so moving through its grid does not by itself move the
    // quotation window's customer query.
    EXPECT_NE(&lookup->Data().ADOConnection1, &window->Data().ADOConnection1);
}

// After New the name box follows any customer clicked, in any column; titles and the row
// indicator change nothing, and the header's customer number stays empty.
TEST_F(LookupWindowTest, ClickOnADataCellShowsThatCustomer) {
    Click(Button("BtnNew"));
    TCustmoterFindFrm* lookup = OpenLookup();
    TDBGrid* grid = lookup->Grid();
    struct Case {
        const char* what;
        std::function<void()> click;
        QString shown;
    };
    // The cases run in order on the same windows, and each starts from the name the previous one
    // left.
    const Case cases[] = {
        {"cell of S003", [&] { ClickCell(grid, 2, 0); }, "華興塑膠"},
        {"another column of S003", [&] { ClickCell(grid, 2, 5); }, "華興塑膠"},
        {"title of a column",
         [&] {
             // Puts the lookup grid on S005 and then the customer query back on S001, so the two
             // differ. A title click that wrongly looked up the grid's row would show 聯合印刷 instead
             // of 大成五金.
             ClickCell(grid, 4, 1);
             window->CustomerQuery().First();
             QHeaderView* titles = grid->horizontalHeader();
             // Five pixels past the section's edge lands inside the title of column 1.
             QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                               QPoint(titles->sectionViewportPosition(1) + 5, 5));
         },
         "大成五金"},
        {"row indicator of S004",
         [&] {
             QHeaderView* indicator = grid->verticalHeader();
             // Row 3 is S004, so a click that counted would change the name from 大成五金.
             QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {},
                               QPoint(5, indicator->sectionViewportPosition(3) + 5));
         },
         "大成五金"},
        {"cell of S005", [&] { ClickCell(grid, 4, 10); }, "聯合印刷"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.click();
        QApplication::processEvents();
        EXPECT_EQ(NameShown(), c.shown);
        // Only the name follows the click; the customer number must be typed by the clerk.
        EXPECT_EQ(Edit("DBEdit1")->text(), "");
    }
    // The field of the new header is checked as well as the box that shows it.
    EXPECT_EQ(window->Data().ADODataSetMaster.FieldByName("Cust_no").AsString(), "");
    EXPECT_TRUE(prompts.log->Log().isEmpty());
}

TEST_F(LookupWindowTest, CustomerOutsideTheNameLookupIsNotFound) {
    ShowPage("QuotationFind");
    Click(Button("BtnFind"));  // the first header is S001's: the customer query holds S001 only
    TCustmoterFindFrm* lookup = OpenLookup();
    // Row 2 is S003, which the customer query does not hold now, so the name stays on S001's and
    // no message appears.
    ClickCell(lookup->Grid(), 2, 0);
    EXPECT_EQ(NameShown(), "大成五金");
    EXPECT_TRUE(prompts.log->Log().isEmpty());
}

TEST_F(LookupWindowTest, ClosedCustomerQueryReportsTheError) {
    TCustmoterFindFrm* lookup = OpenLookup();
    // Closes the quotation window's query, not the lookup's own, so the grid still has a row to
    // click. The lookup then fails on the closed query, and the message names ADOQuery1.
    window->CustomerQuery().Close();
    ClickCell(lookup->Grid(), 1, 0);
    EXPECT_EQ(prompts.log->Texts(),
              QStringList({"ADOQuery1: Cannot perform this operation on a closed dataset."}));
}

TEST_F(LookupWindowTest, ClosingHidesAndEachClickOpensAnotherUntilTheOwnerGoes) {
    // A QPointer turns null when its object is destroyed, which tells a hidden window from a
    // deleted one.
    QPointer<TCustmoterFindFrm> first = OpenLookup();
    first->close();
    QApplication::processEvents();
    ASSERT_FALSE(first.isNull()) << "closing only hides it";
    EXPECT_FALSE(first->isVisible());
    QPointer<TCustmoterFindFrm> second = OpenLookup();
    EXPECT_NE(first, second);
    EXPECT_EQ(second->pos(), QPoint(299, 251));
    EXPECT_TRUE(second->isVisible());
    // Deleting the owner deletes its child windows, the hidden first one as well as the visible
    // second.
    delete window;
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST_F(LookupWindowTest, LookupGridEditsTheCustomerTable) {
    TCustmoterFindFrm* lookup = OpenLookup();
    TDBGrid* grid = lookup->Grid();
    ClickCell(grid, 0, 6);  // tel2 of S001
    Type("02-1234");
    // Moving to another row posts the edit; only then does the stored table hold the typed number.
    Key(Qt::Key_Down);
    EXPECT_EQ(File("customer", "tel2").first(), "02-1234");
}
