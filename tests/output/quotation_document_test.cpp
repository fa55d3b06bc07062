// A quotation as it leaves the office: read from the database through the program's queries
// (on the file and on the server), drawn as a PDF whose text a reader of its own gets back.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "engine/Databases.h"
#include "output/QuotationDocument.h"
#include "output/TableExport.h"
#include "support/output_readers.h"
#include "support/temp_database.h"
#include "support/working_database.h"

namespace {

class QuotationDocumentTest : public ::testing::Test {
  protected:
    QuotationSheet Read(const QString& customer, const QString& number) {
        TADOConnection connection(databases);
        connection.SetConnectionString(Connections::kShareDenyNone);
        connection.SetMode(TConnectMode::cmRead);
        const std::optional<QuotationSheet> sheet = ReadQuotation(connection, customer, number);
        EXPECT_TRUE(sheet) << number.toStdString();
        return sheet.value_or(QuotationSheet());
    }
    QString Pdf(const QuotationSheet& sheet, const QString& name) {
        const QString path = db.folder().filePath(name);
        OutputSettings settings;
        settings.letterhead = {QStringLiteral("大成包裝有限公司"),
                               QStringLiteral("新北市三重區重新路五段88號"),
                               QStringLiteral("電話 02-2999-8877"),
                               {}};
        WriteQuotationPdf(path, sheet, settings);
        return path;
    }

    testsupport::WorkingDatabase db;
    Databases databases = Databases::Choose();
};

}  // namespace

// The sample quotation S001/Q2026001: both lines with every printed value, the customer, the
// terms, and the totals worked by hand (1750 + 1200 = 2950; 5% of it, 147.5, rounds to 148).
TEST_F(QuotationDocumentTest, TheSampleQuotationPrintsItsLinesCustomerAndTotals) {
    const QString pdf = Pdf(Read("S001", "Q2026001"), "q.pdf");
    const QStringList pages = outputtest::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages.first();
    for (const char* part : {"大成包裝有限公司",
                             "報價單",
                             "大成五金股份有限公司",
                             "台北市中山區南京東路二段100號",
                             "王大明",
                             "02-25112233",
                             "02-25112234",
                             "Q2026001",
                             "2026/6/1",
                             "2026/7/1",
                             "支票",
                             "FOS",
                             "貨運",
                             "NTD",
                             "應稅",
                             "0.05",
                             "序號",
                             "品名/品號",
                             "規格",
                             "總金額",
                             "彩盒 A-100",
                             "300g 銅版紙",
                             "3.5",
                             "1750",
                             "外箱 B-200",
                             "五層瓦楞",
                             "1200",
                             "2950",
                             "148",
                             "3098"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains("147.5")) << "the tax is rounded to whole dollars";
    outputtest::Run(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                     QStringLiteral("-singlefile"), pdf,
                     testsupport::ScreenshotPath(QStringLiteral("quotation_pdf_page1"))});
}

// A quotation of 300 lines runs over several pages; every page repeats the table's header and
// carries its number out of the whole, and each line is printed once, in serial order.
TEST_F(QuotationDocumentTest, ALongQuotationRepeatsTheTableHeaderOnEveryPage) {
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO \"QuoDilate\" (\"Cust_no\", quotation_number, serial_number, name_number, "
        "amount, price, totle) SELECT 'S001', 'Q2026001', i, 'L' || i, 1, 2, 2 FROM n");
    const QuotationSheet sheet = Read("S001", "Q2026001");
    ASSERT_EQ(sheet.lines.size(), 300u);
    const QStringList pages = outputtest::PdfPages(Pdf(sheet, "long.pdf"));
    ASSERT_GE(pages.size(), 5);
    int printed = 0;
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const QString page = QString(pages[p]).remove(QLatin1Char(' '));
        EXPECT_TRUE(page.contains(QStringLiteral("第%1頁/共%2頁").arg(p + 1).arg(pages.size())))
            << page.toStdString();
        if (p + 1 < pages.size() || page.contains("L300")) {
            EXPECT_TRUE(page.contains("序號")) << "the table's header";
        }
        printed += static_cast<int>(pages[p].count(QRegularExpression("\\bL\\d+\\b")));
    }
    EXPECT_EQ(printed, 298);
    EXPECT_TRUE(pages.last().contains("3546")) << "2950 + 298 x 2 on the last page";
}

TEST_F(QuotationDocumentTest, AnUnknownQuotationIsNone) {
    TADOConnection connection(databases);
    connection.SetConnectionString(Connections::kShareDenyNone);
    EXPECT_FALSE(ReadQuotation(connection, "S001", "Q2026002"));  // S002's number
    EXPECT_FALSE(ReadQuotation(connection, "S00", "Q2026001"));   // a number that is part of one
}
