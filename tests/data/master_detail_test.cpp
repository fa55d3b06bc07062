// Quotation lines following their header: the link of a detail data set to its master.
#include "data_fixture.h"

namespace {

class MasterDetailTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        connection = Connect();
        master.setObjectName("ADODataSetMaster");
        master.SetConnection(connection.get());
        master.SetCommandText(Queries::kHeadersByCustomer);
        masterSource.SetDataSet(&master);
        detail.setObjectName("ADODataSetDilate");
        detail.SetConnection(connection.get());
        detailSource.SetDataSet(&detail);
    }

    void OpenLinked() {
        master.Open();
        detail.Close();
        detail.SetDataSource(&masterSource);
        detail.SetMasterFields(Queries::kLineMasterFields);
        detail.SetCommandText(Queries::kAllLines);
        detail.Open();
    }

    // "Cust_no/quotation_number/serial" of each line the detail shows.
    QStringList Lines() {
        QStringList lines;
        for (int i = 0; i < detail.RecordCount(); ++i) {
            lines << detail.DisplayText(i, 0) + "/" + detail.DisplayText(i, 1) + "/" +
                         detail.DisplayText(i, 2);
        }
        return lines;
    }

    std::unique_ptr<TADOConnection> connection;
    TADODataSet master;
    TADODataSet detail;
    TDataSource masterSource;
    TDataSource detailSource;
};

}  // namespace

TEST_F(MasterDetailTest, LinkThatLeadsBackToItselfIsRefused) {
    EXPECT_EQ(ErrorOf([&] { detail.SetDataSource(&detailSource); }),
              "ADODataSetDilate: Circular datalinks are not allowed");
    detail.SetDataSource(&masterSource);
    EXPECT_EQ(ErrorOf([&] { master.SetDataSource(&detailSource); }),
              "ADODataSetMaster: Circular datalinks are not allowed");
}

TEST_F(MasterDetailTest, MasterFieldsMustExist) {
    master.Open();
    detail.SetDataSource(&masterSource);
    EXPECT_EQ(ErrorOf([&] { detail.SetMasterFields("Cust_no;nothing"); }),
              "ADODataSetMaster: Field 'nothing' not found");
    detail.SetMasterFields("cust_no;QUOTATION_NUMBER");  // names match without regard to case
    detail.SetCommandText(Queries::kAllLines);
    detail.Open();
    EXPECT_EQ(Lines(), QStringList({"S001/Q2026001/1", "S001/Q2026001/2"}));
}

TEST_F(MasterDetailTest, DetailFollowsEveryMoveOfTheMaster) {
    OpenLinked();
    EXPECT_EQ(Lines(), QStringList({"S001/Q2026001/1", "S001/Q2026001/2"}));
    master.Next();
    EXPECT_EQ(Lines(), QStringList({"S001/Q2026004/1"}));
    master.Last();
    EXPECT_EQ(Lines(), QStringList({"S004/Q2026003/1", "S004/Q2026003/2"}));
    EXPECT_EQ(detail.RecNo(), 0);  // the first line becomes current
    detail.Next();
    master.Last();  // the same header again: the filter is kept, and so is the current line
    EXPECT_EQ(detail.RecNo(), 1);
}

TEST_F(MasterDetailTest, NewHeaderShowsNoLinesOfOtherHeaders) {
    OpenLinked();
    master.Append();
    EXPECT_TRUE(Lines().isEmpty());
    master.FieldByName("Cust_no").SetAsString("S002");
    EXPECT_TRUE(Lines().isEmpty());  // the quotation number has no value yet
    master.FieldByName("quotation_number").SetAsString("Q2026002");
    EXPECT_EQ(Lines(), QStringList({"S002/Q2026002/1"}));  // re-filtered while still pending
    master.Cancel();
    EXPECT_EQ(Lines(), QStringList({"S004/Q2026003/1", "S004/Q2026003/2"}));
}

// A header whose link values are missing matches no line: moving to another such header
// applies the filter again, so no line typed under the first stays on screen under the next.
TEST_F(MasterDetailTest, HeaderWithMissingKeysShowsNoLinesOfAnother) {
    OpenLinked();
    master.Append();
    master.FieldByName("pay_mode").SetAsString("現金");
    detail.Append();
    detail.FieldByName("name_number").SetAsString("無主");
    detail.Post();
    EXPECT_EQ(Lines(), QStringList({"//"})) << "the line just typed stays in sight";
    master.Append();  // posts the first header, keys still missing, and starts another
    EXPECT_TRUE(Lines().isEmpty());
    master.FieldByName("Cust_no").SetAsString("S002");
    EXPECT_TRUE(Lines().isEmpty());
    master.Cancel();
    master.Last();  // the stored header with no keys
    EXPECT_TRUE(Lines().isEmpty());
    master.First();
    EXPECT_EQ(Lines(), QStringList({"S001/Q2026001/1", "S001/Q2026001/2"}));
}

TEST_F(MasterDetailTest, NewLineReceivesTheHeadersKeysAndIsDroppedWhenUntouched) {
    OpenLinked();
    detail.Append();
    EXPECT_EQ(detail.FieldByName("Cust_no").AsString(), "S001");
    EXPECT_EQ(detail.FieldByName("quotation_number").AsString(), "Q2026001");
    EXPECT_FALSE(detail.Modified());
    master.Next();  // untouched: dropped
    master.First();
    EXPECT_EQ(Lines().size(), 2);

    detail.Append();
    detail.FieldByName("name_number").SetAsString("新品");
    master.Next();  // the detail settles before the master moves: posted with the keys
    master.First();
    EXPECT_EQ(Lines(), QStringList({"S001/Q2026001/1", "S001/Q2026001/2", "S001/Q2026001/"}));
    EXPECT_EQ(Column("QuoDilate", "quotation_number").count("Q2026001"), 3);
}

TEST_F(MasterDetailTest, LinesArePostedBeforeTheirHeader) {
    OpenLinked();
    master.Append();
    master.FieldByName("Cust_no").SetAsString("S005");
    master.FieldByName("quotation_number").SetAsString("Q2026009");
    detail.Append();
    detail.FieldByName("name_number").SetAsString("先寫");
    master.Post();
    EXPECT_EQ(detail.State(), dsBrowse);
    EXPECT_EQ(Column("QuoDilate", "name_number").last(), "先寫");
    EXPECT_EQ(Column("Quomaster", "quotation_number").last(), "Q2026009");
}

// A line typed for a pending header whose key another stored header holds is not written
// under that other header: it stays pending, and the header with it, until the key is changed.
TEST_F(MasterDetailTest, LineOfAPendingHeaderNeverLandsUnderAnotherHeader) {
    OpenLinked();
    master.Append();
    master.FieldByName("Cust_no").SetAsString("S001");
    master.FieldByName("quotation_number").SetAsString("Q2026001");  // S001 has it already
    detail.Append();
    detail.FieldByName("name_number").SetAsString("先寫");
    const QString refusal =
        "The values 'S001', 'Q2026001' of columns Cust_no, quotation_number are already used by "
        "another row of table Quomaster";
    EXPECT_EQ(ErrorOf([&] { master.Post(); }), refusal);
    EXPECT_EQ(ErrorOf([&] { detail.Append(); }), refusal) << "moving on from the line, too";
    EXPECT_EQ(detail.State(), dsInsert);
    EXPECT_EQ(master.State(), dsInsert);
    EXPECT_EQ(Column("QuoDilate", "name_number").size(), 6);

    master.FieldByName("quotation_number").SetAsString("Q2026010");  // the line follows the key
    EXPECT_EQ(Lines(), QStringList({"S001/Q2026010/"}));
    master.Post();
    EXPECT_EQ(Column("QuoDilate", "quotation_number||name_number").last(), "Q2026010先寫");
    EXPECT_EQ(Column("Quomaster", "quotation_number").last(), "Q2026010");
}

// A stored header whose key is being changed to another header's takes no new line there.
TEST_F(MasterDetailTest, HeaderBeingEditedToAnotherHeadersKeyTakesNoLines) {
    OpenLinked();  // S001 / Q2026001
    master.Edit();
    master.FieldByName("quotation_number").SetAsString("Q2026004");  // S001's other quotation
    detail.Append();
    detail.FieldByName("name_number").SetAsString("誤寫");
    EXPECT_TRUE(ErrorOf([&] { detail.Post(); }).startsWith("The values 'S001', 'Q2026004'"));
    master.Cancel();  // back to its own key: the line is its own again
    detail.Append();
    detail.FieldByName("name_number").SetAsString("正寫");
    EXPECT_EQ(ErrorOf([&] { detail.Post(); }), "");
    EXPECT_EQ(Column("QuoDilate", "quotation_number||name_number").last(), "Q2026001正寫");
}

TEST_F(MasterDetailTest, ClosedMasterLeavesTheDetailUnfiltered) {
    OpenLinked();
    detail.Append();
    detail.FieldByName("serial_number").SetAsString("9");
    master.Close();
    EXPECT_EQ(detail.State(), dsBrowse);
    EXPECT_EQ(detail.RecordCount(), 7);  // six sample lines and the one just settled
    master.Open();
    EXPECT_EQ(Lines(), QStringList({"S001/Q2026001/1", "S001/Q2026001/2", "S001/Q2026001/9"}));
}

TEST_F(MasterDetailTest, DetailOpenedBeforeItsMasterShowsEveryLine) {
    detail.SetDataSource(&masterSource);
    detail.SetMasterFields(Queries::kLineMasterFields);
    detail.SetCommandText(Queries::kAllLines);
    detail.Open();
    EXPECT_EQ(detail.RecordCount(), 6);
    master.Open();
    EXPECT_EQ(detail.RecordCount(), 2);
}

TEST_F(MasterDetailTest, DeletingAndInsertingLinesKeepsTheFilterInStep) {
    OpenLinked();
    detail.Delete();
    EXPECT_EQ(Lines(), QStringList({"S001/Q2026001/2"}));
    detail.Insert();
    detail.FieldByName("serial_number").SetAsString("0");
    detail.Post();
    EXPECT_EQ(Lines(), QStringList({"S001/Q2026001/0", "S001/Q2026001/2"}));
    master.Next();
    master.First();
    EXPECT_EQ(Lines(), QStringList({"S001/Q2026001/0", "S001/Q2026001/2"}));
}
