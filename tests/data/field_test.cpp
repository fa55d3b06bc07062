// Fields read and write their values as text, typed after their column.
#include <QLocale>

#include "data/ShortDate.h"
#include "data_fixture.h"

namespace {

class LocaleGuard {
  public:
    explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(previous_); }

  private:
    QLocale previous_;
};

}  // namespace

// Text typed into each kind of column: what the file stores, or the error that refuses it.
TEST_F(DataTest, TextIsConvertedByTheColumnsType) {
    LocaleGuard locale(QLocale(QLocale::Chinese, QLocale::Taiwan));
    struct Case {
        const char* column;
        QString typed;
        QString shown;  // as AsString gives it back; empty when refused
        QString error;
    };
    const Case cases[] = {
        {"tax_rate", "0.05", "0.05", ""},
        {"tax_rate", " 12 ", "12", ""},
        {"tax_rate", "abc", "", "'abc' is not a valid floating point value"},
        {"tax_rate", "1,5", "", "'1,5' is not a valid floating point value"},
        {"tax_rate", "1e400", "", "'1e400' is not a valid floating point value"},
        {"tax_rate", "nan", "", "'nan' is not a valid floating point value"},
        {"tax_rate", "-inf", "", "'-inf' is not a valid floating point value"},
        {"tax_rate", "infinity", "", "'infinity' is not a valid floating point value"},
        {"quotation_date", "2026/6/1", "2026/6/1", ""},
        {"quotation_date", "2026-06-01", "2026/6/1", ""},
        {"quotation_date", "2026/13/1", "", "'2026/13/1' is not a valid date"},
        {"ap_date", "2026/6/1 14:30:00", "2026/6/1 14:30:00", ""},
        {"ap_date", "yesterday", "", "'yesterday' is not a valid date and time"},
        {"quotation_number", "Q-2026-0001", "Q-2026-0001", ""},
        {"quotation_number", QString(21, 'Q'), "",
         "'QQQQQQQQQQQQQQQQQQQQQ' is too long for field 'quotation_number': it holds at most "
         "20 characters"},
        {"quotation_number", "", "", ""},
    };
    auto connection = Connect();
    auto headers = Query(*connection, "select * from Quomaster");
    headers->Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- " + c.typed.toStdString());
        headers->First();
        headers->Edit();
        TField& field = headers->FieldByName(c.column);
        const QString before = field.AsString();
        EXPECT_EQ(ErrorOf([&] { field.SetAsString(c.typed); }), c.error);
        EXPECT_EQ(field.AsString(), c.error.isEmpty() ? c.shown : before);
        headers->Cancel();
    }
}

TEST_F(DataTest, DatesFollowTheUsersShortDateFormatAndAreStoredAsIsoText) {
    auto connection = Connect();
    auto headers = Query(*connection, "select * from Quomaster");
    headers->Open();
    {
        LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(headers->FieldByName("quotation_date").AsString(), "6/1/2026");
        headers->Edit();
        headers->FieldByName("quotation_date").SetAsString("12/15/2026");
        headers->Post();
    }
    LocaleGuard locale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(headers->FieldByName("quotation_date").AsString(), "15.12.2026");
    EXPECT_EQ(Column("Quomaster", "quotation_date").first(), "2026-12-15");
    EXPECT_EQ(ToShortDate(QDate(1899, 12, 30)), "30.12.1899");  // the century is kept
}

TEST_F(DataTest, FieldsAreWrittenOnlyWhileEditing) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    query->Open();
    EXPECT_EQ(ErrorOf([&] { query->FieldByName("cust_name").SetAsString("x"); }),
              "ADOQuery1: Dataset not in edit or insert mode");
    query->Edit();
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
    const TField& serial = lines->FieldByName("serial_number");
    const TField& price = lines->FieldByName("price");
    for (QChar c : QString("0123456789+-")) {
        EXPECT_TRUE(serial.IsValidChar(c)) << int(c.unicode());
    }
    EXPECT_FALSE(serial.IsValidChar('.'));
    EXPECT_TRUE(price.IsValidChar('.'));
    EXPECT_FALSE(price.IsValidChar('a'));
    EXPECT_EQ(lines->FieldByName("price").AsString(), "3.5");
    EXPECT_EQ(lines->FieldByName("amount").AsString(), "500");
}
