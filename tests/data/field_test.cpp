// Fields read and write their values as text, typed after their column.
#include <QLocale>

#include "data/ShortDate.h"
#include "data_fixture.h"
#include "support/locale_guard.h"

using testsupport::LocaleGuard;

// Text typed into each kind of column: what the file stores, or the error that refuses it.
TEST_F(DataTest, TextIsConvertedByTheColumnsType) {
    // The guard lives until the end of the test, so opening, typing and reading back all run while
    // it is in place.
    LocaleGuard locale(QLocale(QLocale::Chinese, QLocale::Taiwan));
    struct Case {
        const char* column;
        QString typed;
        QString shown{};  // as AsString gives it back; empty when refused
        // Empty means the text must be accepted. The loop decides by this member alone, not by
        // whether shown is empty.
        QString error{};
    };
    // Rows leave out whatever they expect to be empty. The last row has neither shown nor error,
    // so empty text must be accepted and read back as empty. The 21 letters Q are one more than
    // the 20 the column holds.
    const Case cases[] = {
        {.column = "tax_rate", .typed = "0.05", .shown = "0.05"},
        {.column = "tax_rate", .typed = " 12 ", .shown = "12"},
        {.column = "tax_rate",
         .typed = "abc",
         .error = "'abc' is not a valid floating point value"},
        {.column = "tax_rate",
         .typed = "1,5",
         .error = "'1,5' is not a valid floating point value"},
        {.column = "tax_rate",
         .typed = "1e400",
         .error = "'1e400' is not a valid floating point value"},
        {.column = "tax_rate",
         .typed = "nan",
         .error = "'nan' is not a valid floating point value"},
        {.column = "tax_rate",
         .typed = "-inf",
         .error = "'-inf' is not a valid floating point value"},
        {.column = "tax_rate",
         .typed = "infinity",
         .error = "'infinity' is not a valid floating point value"},
        {.column = "quotation_date", .typed = "2026/6/1", .shown = "2026/6/1"},
        {.column = "quotation_date", .typed = "2026-06-01", .shown = "2026/6/1"},
        {.column = "quotation_date",
         .typed = "2026/13/1",
         .error = "'2026/13/1' is not a valid date"},
        {.column = "ap_date", .typed = "2026/6/1 14:30:00", .shown = "2026/6/1 14:30:00"},
        {.column = "ap_date",
         .typed = "yesterday",
         .error = "'yesterday' is not a valid date and time"},
        {.column = "quotation_number", .typed = "Q-2026-0001", .shown = "Q-2026-0001"},
        {.column = "quotation_number",
         .typed = QString(21, 'Q'),
         .error =
             "'QQQQQQQQQQQQQQQQQQQQQ' is too long for field 'quotation_number': it holds at most "
             "20 characters"},
        {.column = "quotation_number", .typed = ""},
    };
    auto connection = Connect();
    auto headers = Query(*connection, Queries::kAllHeaders);
    headers->Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- " + c.typed.toStdString());
        // Every case starts in browse state on the same row, so no case depends on the one before
        // it.
        headers->First();
        headers->Edit();
        TField& field = headers->FieldByName(c.column);
        // Read before typing, because a refused text must leave the field as it was: after
        // "2026/13/1" the field still shows the sample's 2026/6/1.
        const QString before = field.AsString();
        EXPECT_EQ(ErrorOf([&] { field.SetAsString(c.typed); }), c.error);
        EXPECT_EQ(field.AsString(), c.error.isEmpty() ? c.shown : before);
        // Nothing is posted here, so the typed values never reach the table. This also ends the
        // edit before the next case begins its own.
        headers->Cancel();
    }
}

// Whatever the workstation's locale, dates are shown and typed as "2026/7/2" and the file
// holds ISO text, so that the file's contents never depend on the machine that wrote them.
TEST_F(DataTest, DatesAreShownTypedAndStoredInOneFormatUnderEveryLocale) {
    struct Case {
        const char* column;
        QString typed;
        QString stored{};  // empty when refused
        // Not compared for refused rows, which leave it empty.
        QString shown{};
    };
    // The year comes first, with four digits. With slashes, month and day may be padded or not;
    // with dashes they need two digits, so "2026/7/2" passes and "2026-7-2" does not. "2026/2/30"
    // has the right form but names no real day.
    const Case cases[] = {
        {.column = "quotation_date",
         .typed = "2026/7/2",
         .stored = "2026-07-02",
         .shown = "2026/7/2"},
        {.column = "quotation_date",
         .typed = "2026/07/02",
         .stored = "2026-07-02",
         .shown = "2026/7/2"},
        {.column = "quotation_date",
         .typed = "2026-07-02",
         .stored = "2026-07-02",
         .shown = "2026/7/2"},
        {.column = "quotation_date",
         .typed = " 2026/12/15 ",
         .stored = "2026-12-15",
         .shown = "2026/12/15"},
        {.column = "ap_date",
         .typed = "2026/7/2 14:30:00",
         .stored = "2026-07-02 14:30:00",
         .shown = "2026/7/2 14:30:00"},
        {.column = "quotation_date", .typed = "2/7/2026"},
        {.column = "quotation_date", .typed = "7/2/2026"},
        {.column = "quotation_date", .typed = "02.07.2026"},
        {.column = "quotation_date", .typed = "2 Jul 2026"},
        {.column = "quotation_date", .typed = "26/7/2"},
        {.column = "quotation_date", .typed = "2026-7-2"},
        {.column = "quotation_date", .typed = "2026/7/2x"},
        {.column = "quotation_date", .typed = "2026/2/30"},
        {.column = "quotation_date", .typed = "2026/13/1"},
    };
    // One connection and one open data set serve all the locales, so a format fixed when the data
    // set was opened would not escape the checks.
    auto connection = Connect();
    auto headers = Query(*connection, Queries::kAllHeaders);
    headers->Open();
    for (const QLocale& workstation : testsupport::WorkstationLocales()) {
        LocaleGuard locale(workstation);
        SCOPED_TRACE(workstation.name().toStdString());
        headers->First();
        // From the second locale on, this holds only because the end of the previous round put the
        // date back.
        EXPECT_EQ(headers->FieldByName("quotation_date").AsString(), "2026/6/1");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            headers->Edit();
            const QString error =
                ErrorOf([&] { headers->FieldByName(c.column).SetAsString(c.typed); });
            // Exactly one of the two texts may be empty: a row with a stored value must raise no
            // error, and a row without one must raise some error.
            EXPECT_EQ(error.isEmpty(), !c.stored.isEmpty()) << error.toStdString();
            if (error.isEmpty()) {
                // Posted, unlike in the test above, because the text in the table itself is
                // compared next. The posted value stays in the row for the following cases.
                headers->Post();
                EXPECT_EQ(headers->FieldByName(c.column).AsString(), c.shown);
                EXPECT_EQ(Column("Quomaster", c.column).first(), c.stored);
            } else {
                headers->Cancel();
            }
        }
        headers->Edit();  // the sample date back for the next workstation
        // Only quotation_date needs restoring. The ap_date typed above stays in the row, and no
        // check at the start of a round reads it.
        headers->FieldByName("quotation_date").SetAsString("2026-06-01");
        headers->Post();
    }
    EXPECT_EQ(ToShortDate(QDate(1899, 12, 30)), "1899/12/30");  // the century is kept
}

TEST_F(DataTest, FieldsAreWrittenOnlyWhileEditing) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    query->Open();
    // Opening leaves the data set in browse state, so the write is refused, with the data set's
    // name in front of the message.
    EXPECT_EQ(ErrorOf([&] { query->FieldByName("cust_name").SetAsString("x"); }),
              "ADOQuery1: Dataset not in edit or insert mode");
    query->Edit();
    // The two writes that change nothing must come before the real change: all three share one
    // edit, and Modified is asked about that edit as a whole.
    query->FieldByName("cust_name").SetAsString("大成五金");  // what it holds already
    EXPECT_FALSE(query->Modified());
    query->FieldByName("tel2").SetAsString("");  // empty text: still no value
    EXPECT_FALSE(query->Modified());
    query->FieldByName("tel2").SetAsString("1");
    EXPECT_TRUE(query->Modified());
    EXPECT_TRUE(query->FieldByName("fax").IsValidChar('x'));
}

TEST_F(DataTest, NumericFieldsAcceptOnlyNumberCharacters) {
    auto connection = Connect();
    auto lines = Query(*connection, "select * from QuoDilate");
    lines->Open();
    // Characters are checked without calling Edit first, since asking about one writes nothing.
    const TField& serial = lines->FieldByName("serial_number");
    const TField& price = lines->FieldByName("price");
    // Each character is judged by itself, so a sign passes whatever its place in the text would
    // be.
    for (QChar c : QString("0123456789+-")) {
        EXPECT_TRUE(serial.IsValidChar(c)) << int(c.unicode());
    }
    // The point separates the two kinds of number: the serial number refuses it, while the price
    // needs it for values such as 3.5.
    EXPECT_FALSE(serial.IsValidChar('.'));
    EXPECT_TRUE(price.IsValidChar('.'));
    EXPECT_FALSE(price.IsValidChar('a'));
    EXPECT_EQ(lines->FieldByName("price").AsString(), "3.5");
    // A whole amount is shown without a decimal part.
    EXPECT_EQ(lines->FieldByName("amount").AsString(), "500");
}
