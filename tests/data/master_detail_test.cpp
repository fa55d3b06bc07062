// Quotation lines following their header: the link of a detail data set to its master.
#include <sqlite3.h>

#include "data_fixture.h"
#include "sqlite/SqliteHandles.h"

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

// A header whose link values are missing matches no line, and no line is stored under a key
// with a missing value: a line typed for it stays in sight, held, and goes with the header.
TEST_F(MasterDetailTest, HeaderWithMissingKeysShowsNoLinesOfAnother) {
    OpenLinked();
    master.Append();
    master.FieldByName("pay_mode").SetAsString("現金");
    detail.Append();
    detail.FieldByName("name_number").SetAsString("無主");
    detail.Post();
    EXPECT_EQ(Lines(), QStringList({"//"})) << "the line just typed stays in sight";
    EXPECT_EQ(ErrorOf([&] { master.Append(); }),
              "ADODataSetMaster: Field 'Cust_no' must have a value");
    master.FieldByName("Cust_no").SetAsString("S002");
    EXPECT_EQ(Lines(), QStringList({"S002//"})) << "the held line follows the key as typed";
    EXPECT_EQ(ErrorOf([&] { master.Post(); }),
              "ADODataSetMaster: Field 'quotation_number' must have a value");
    master.Cancel();
    EXPECT_EQ(Lines(), QStringList({"S004/Q2026003/1", "S004/Q2026003/2"}));
    master.Append();  // another header without keys
    EXPECT_TRUE(Lines().isEmpty());
    master.Cancel();
    EXPECT_EQ(Column("QuoDilate", "name_number").size(), 6) << "nothing was written";
    EXPECT_EQ(Column("Quomaster", "quotation_number").size(), 4);
}

// With no header at all (a search that found none), a new line has no key to be stored under.
TEST_F(MasterDetailTest, LineWithoutAHeaderIsRefused) {
    const SearchQuery none = Searches::HeadersByCustomerNumber("none");
    master.SetCommandText(none.sql);
    master.SetParameter(none.parameters[0].first, none.parameters[0].second);
    OpenLinked();
    detail.Append();
    detail.FieldByName("name_number").SetAsString("無主");
    EXPECT_EQ(ErrorOf([&] { detail.Post(); }),
              "ADODataSetDilate: Field 'Cust_no' must have a value");
    EXPECT_EQ(detail.State(), dsInsert) << "kept as typed";
    EXPECT_EQ(Column("QuoDilate", "name_number").size(), 6);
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

TEST_F(MasterDetailTest, LinesOfANewHeaderAreWrittenWithIt) {
    OpenLinked();
    master.Append();
    master.FieldByName("Cust_no").SetAsString("S005");
    master.FieldByName("quotation_number").SetAsString("Q2026009");
    detail.Append();
    detail.FieldByName("name_number").SetAsString("先寫");
    detail.Post();
    EXPECT_EQ(Column("QuoDilate", "name_number").size(), 6) << "held until the header is saved";
    EXPECT_EQ(Lines(), QStringList({"S005/Q2026009/"}));
    master.Post();
    EXPECT_EQ(detail.State(), dsBrowse);
    EXPECT_EQ(Column("QuoDilate", "\"Cust_no\"||quotation_number||name_number").last(),
              "S005Q2026009先寫");
    EXPECT_EQ(Column("Quomaster", "quotation_number").last(), "Q2026009");
    EXPECT_EQ(Lines(), QStringList({"S005/Q2026009/"}));
    master.First();
    master.Last();  // the line is a stored line of the header now
    EXPECT_EQ(Lines(), QStringList({"S005/Q2026009/"}));
}

// Typed before the header's key is complete, the line follows the key to the end.
TEST_F(MasterDetailTest, LineTypedBeforeTheKeyIsCompleteIsWrittenUnderTheWholeKey) {
    OpenLinked();
    master.Append();
    detail.Append();
    detail.FieldByName("name_number").SetAsString("n1");
    master.FieldByName("Cust_no").SetAsString("S005");  // the line settles here: held
    master.FieldByName("quotation_number").SetAsString("Q2026009");
    master.Post();
    EXPECT_EQ(Column("QuoDilate", "\"Cust_no\"||'|'||quotation_number||'|'||name_number").last(),
              "S005|Q2026009|n1");
}

// A line typed for a pending header whose key another stored header holds is not written
// under that other header: the header is refused, and the line with it, until the key is
// changed.
TEST_F(MasterDetailTest, LineOfAPendingHeaderNeverLandsUnderAnotherHeader) {
    OpenLinked();
    master.Append();
    master.FieldByName("Cust_no").SetAsString("S001");
    master.FieldByName("quotation_number").SetAsString("Q2026001");  // S001 has it already
    detail.Append();
    detail.FieldByName("name_number").SetAsString("先寫");
    EXPECT_TRUE(ErrorOf([&] { master.Post(); })
                    .startsWith("The values 'S001', 'Q2026001' of columns Cust_no, "
                                "quotation_number are already used by another row of table "
                                "Quomaster"));
    EXPECT_EQ(detail.State(), dsBrowse) << "the line is held for the header";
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
    detail.Post();
    EXPECT_TRUE(ErrorOf([&] { master.Post(); }).startsWith("The values 'S001', 'Q2026004'"));
    master.Cancel();  // back to its own key; the line typed for the change goes with it
    EXPECT_EQ(Lines(), QStringList({"S001/Q2026001/1", "S001/Q2026001/2"}));
    detail.Append();
    detail.FieldByName("name_number").SetAsString("正寫");
    EXPECT_EQ(ErrorOf([&] { detail.Post(); }), "");
    EXPECT_EQ(Column("QuoDilate", "quotation_number||name_number").mid(6),
              QStringList({"Q2026001正寫"}));
}

// Another workstation takes the number between the open and the save: the header is refused
// after its lines were sent, and they are rolled back with it.
TEST_F(MasterDetailTest, HeaderRefusedAfterItsLinesLeavesNoLine) {
    OpenLinked();
    master.Append();
    master.FieldByName("Cust_no").SetAsString("S005");
    master.FieldByName("quotation_number").SetAsString("Q2026009");
    for (const QString& name : QStringList{"一", "二"}) {
        detail.Append();
        detail.FieldByName("name_number").SetAsString(name);
    }
    RunSql("insert into \"Quomaster\" (\"Cust_no\", quotation_number) values ('S005', 'Q2026009')");
    EXPECT_TRUE(ErrorOf([&] { master.Post(); }).startsWith("The values 'S005', 'Q2026009'"));
    EXPECT_EQ(Column("QuoDilate", "name_number").size(), 6);
    EXPECT_EQ(Lines(), QStringList({"S005/Q2026009/", "S005/Q2026009/"})) << "still on screen";
    EXPECT_EQ(master.FieldByName("quotation_number").AsString(), "Q2026009");

    master.FieldByName("quotation_number").SetAsString("Q2026010");
    master.Post();
    EXPECT_EQ(Column("QuoDilate", "quotation_number||name_number").mid(6),
              QStringList({"Q2026010一", "Q2026010二"}));
}

// The database refuses the second line: neither the first line nor the header is stored.
TEST_F(MasterDetailTest, LineRefusedLeavesNoEarlierLineNorHeader) {
    if (OnServer()) {
        RunSql(
            "CREATE FUNCTION quote_rows.refuse_line() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN IF NEW.name_number = 'bad' THEN RAISE EXCEPTION 'line refused'; END IF; "
            "RETURN NEW; END$$; CREATE TRIGGER refuse_line BEFORE INSERT ON "
            "quote_rows.\"QuoDilate\" FOR EACH ROW EXECUTE FUNCTION quote_rows.refuse_line()");
    } else {
        RunSql(
            "CREATE TRIGGER refuse_line BEFORE INSERT ON QuoDilate WHEN NEW.name_number = "
            "'bad' BEGIN SELECT RAISE(ABORT, 'line refused'); END");
    }
    OpenLinked();
    master.Append();
    master.FieldByName("Cust_no").SetAsString("S005");
    master.FieldByName("quotation_number").SetAsString("Q2026009");
    for (const QString& name : QStringList{"good", "bad"}) {
        detail.Append();
        detail.FieldByName("name_number").SetAsString(name);
    }
    EXPECT_TRUE(ErrorOf([&] { master.Post(); }).contains("line refused"));
    EXPECT_EQ(Column("QuoDilate", "name_number").size(), 6);
    EXPECT_EQ(Column("Quomaster", "quotation_number").size(), 4);
    EXPECT_EQ(master.State(), dsInsert);

    detail.Last();
    detail.Delete();  // the held line was never stored: only dropped
    detail.First();
    detail.Edit();
    detail.FieldByName("name_number").SetAsString("better");
    detail.Post();
    EXPECT_EQ(Lines(), QStringList({"S005/Q2026009/"}));
    master.Post();
    EXPECT_EQ(Column("QuoDilate", "quotation_number||name_number").mid(6),
              QStringList({"Q2026009better"}));
}

// Every way a pending header ends, times what is pending below it: what is stored afterwards.
TEST_F(MasterDetailTest, LinesShareTheFateOfThePendingHeader) {
    enum class Header { New, Edited };
    enum class Below { Nothing, LineBeingTyped, LineTypedAndLeft, StoredLineChanged };
    enum class Ending { Cancel, Delete, Close, MoveAway, Post, Destroy };
    struct Case {
        Header header;
        Below below;
        Ending ending;
        bool headerStored;  // the new header, or the edited header's change
        bool lineStored;    // the new line, or the stored line's change
    };
    const Case cases[] = {
        {Header::New, Below::Nothing, Ending::Cancel, false, false},
        {Header::New, Below::Nothing, Ending::Post, true, false},
        {Header::New, Below::LineBeingTyped, Ending::Cancel, false, false},
        {Header::New, Below::LineBeingTyped, Ending::Delete, false, false},
        {Header::New, Below::LineBeingTyped, Ending::Close, false, false},
        {Header::New, Below::LineBeingTyped, Ending::MoveAway, true, true},
        {Header::New, Below::LineBeingTyped, Ending::Post, true, true},
        {Header::New, Below::LineBeingTyped, Ending::Destroy, false, false},
        {Header::New, Below::LineTypedAndLeft, Ending::Cancel, false, false},
        {Header::New, Below::LineTypedAndLeft, Ending::Delete, false, false},
        {Header::New, Below::LineTypedAndLeft, Ending::Close, false, false},
        {Header::New, Below::LineTypedAndLeft, Ending::MoveAway, true, true},
        {Header::New, Below::LineTypedAndLeft, Ending::Destroy, false, false},
        {Header::Edited, Below::Nothing, Ending::Cancel, false, false},
        {Header::Edited, Below::LineBeingTyped, Ending::Cancel, false, false},
        {Header::Edited, Below::LineTypedAndLeft, Ending::Cancel, false, false},
        {Header::Edited, Below::LineTypedAndLeft, Ending::Close, false, false},
        {Header::Edited, Below::LineTypedAndLeft, Ending::MoveAway, true, true},
        {Header::Edited, Below::LineTypedAndLeft, Ending::Post, true, true},
        {Header::Edited, Below::LineTypedAndLeft, Ending::Destroy, false, false},
        {Header::Edited, Below::StoredLineChanged, Ending::Cancel, false, true},
        {Header::Edited, Below::StoredLineChanged, Ending::Close, false, true},
        {Header::Edited, Below::StoredLineChanged, Ending::MoveAway, true, true},
        {Header::Edited, Below::StoredLineChanged, Ending::Destroy, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "header " << int(c.header) << ", below " << int(c.below)
                                        << ", ending " << int(c.ending));
        RunSql("delete from \"QuoDilate\" where name_number = 'line-new'");
        RunSql("update \"QuoDilate\" set standard = 'kept' where standard = 'changed'");
        RunSql("delete from \"Quomaster\" where quotation_number = 'Q-NEW'");
        RunSql("update \"Quomaster\" set pay_mode = '支票' where quotation_number = 'Q2026001'");
        auto connection = Connect();
        auto headers = std::make_unique<TADODataSet>();
        auto lines = std::make_unique<TADODataSet>();
        TDataSource headerSource;
        headers->setObjectName("ADODataSetMaster");
        headers->SetConnection(connection.get());
        headers->SetCommandText(Queries::kHeadersByCustomer);
        headerSource.SetDataSet(headers.get());
        headers->Open();
        lines->setObjectName("ADODataSetDilate");
        lines->SetConnection(connection.get());
        lines->SetDataSource(&headerSource);
        lines->SetMasterFields(Queries::kLineMasterFields);
        lines->SetCommandText(Queries::kAllLines);
        lines->Open();

        if (c.header == Header::New) {
            headers->Append();
            headers->FieldByName("Cust_no").SetAsString("S001");
            headers->FieldByName("quotation_number").SetAsString("Q-NEW");
        } else {
            headers->Edit();  // S001 / Q2026001
            headers->FieldByName("pay_mode").SetAsString("改過");
        }
        if (c.below == Below::LineBeingTyped || c.below == Below::LineTypedAndLeft) {
            lines->Append();
            lines->FieldByName("name_number").SetAsString("line-new");
        }
        if (c.below == Below::LineTypedAndLeft) {
            lines->Post();
        }
        if (c.below == Below::StoredLineChanged) {
            lines->Last();  // serial 2
            lines->Edit();
            lines->FieldByName("standard").SetAsString("changed");
        }
        switch (c.ending) {
            case Ending::Cancel:
                headers->Cancel();
                break;
            case Ending::Delete:
                headers->Delete();
                break;
            case Ending::Close:
                headers->Close();
                break;
            case Ending::MoveAway:
                headers->Next();
                break;
            case Ending::Post:
                headers->Post();
                break;
            case Ending::Destroy:
                lines.reset();  // the window's own order: the lines go first
                headers.reset();
                break;
        }
        const QStringList headerNumbers = Column("Quomaster", "quotation_number");
        const bool headerStored = c.header == Header::New
                                      ? headerNumbers.contains("Q-NEW")
                                      : Column("Quomaster", "pay_mode").contains("改過");
        const bool lineStored = c.below == Below::StoredLineChanged
                                    ? Column("QuoDilate", "standard").contains("changed")
                                    : Column("QuoDilate", "name_number").contains("line-new");
        EXPECT_EQ(headerStored, c.headerStored);
        EXPECT_EQ(lineStored, c.lineStored);
        if (lineStored && c.below != Below::StoredLineChanged) {
            EXPECT_EQ(Column("QuoDilate", "\"Cust_no\"||quotation_number||name_number").last(),
                      c.header == Header::New ? "S001Q-NEWline-new" : "S001Q2026001line-new");
        }
        const bool newLineStored = lineStored && c.below != Below::StoredLineChanged;
        EXPECT_EQ(Column("QuoDilate", "name_number").size(), newLineStored ? 7 : 6)
            << "no line anywhere else";
    }
}

// A stored header deleted while being edited takes the line typed for it along, unwritten.
TEST_F(MasterDetailTest, DeletingAHeaderBeingEditedDropsTheLinesTypedForIt) {
    OpenLinked();
    master.Edit();
    master.FieldByName("pay_mode").SetAsString("現金");
    detail.Append();
    detail.FieldByName("name_number").SetAsString("line-new");
    detail.Post();
    master.Delete();
    EXPECT_EQ(Column("Quomaster", "quotation_number").size(), 3);
    EXPECT_FALSE(Column("QuoDilate", "name_number").contains("line-new"));
    EXPECT_EQ(Lines(), QStringList({"S001/Q2026004/1"}));
}

// Lines held for the header are written in the order the grid shows them, and stay there.
TEST_F(MasterDetailTest, HeldLinesKeepTheOrderShown) {
    OpenLinked();  // S001 / Q2026001: lines 1 and 2
    master.Edit();
    detail.First();
    detail.Insert();
    detail.FieldByName("name_number").SetAsString("h1");
    detail.Post();
    master.FieldByName("quotation_number").SetAsString("Q2026004");  // a round trip of the key
    master.FieldByName("quotation_number").SetAsString("Q2026001");
    detail.First();
    detail.Next();
    detail.Insert();
    detail.FieldByName("name_number").SetAsString("h2");
    detail.Post();
    const QStringList shown = {"S001/Q2026001/", "S001/Q2026001/", "S001/Q2026001/1",
                               "S001/Q2026001/2"};
    EXPECT_EQ(Lines(), shown);
    EXPECT_EQ(detail.DisplayText(1, 3), "h2");
    master.Post();
    EXPECT_EQ(Column("QuoDilate", "name_number").mid(6), QStringList({"h1", "h2"}));
    master.Next();
    master.Prior();
    EXPECT_EQ(Lines(), shown);
    EXPECT_EQ(detail.DisplayText(0, 3), "h1");
}

// A held line being changed follows a change of the header's key like the others.
TEST_F(MasterDetailTest, HeldLineBeingChangedFollowsTheKey) {
    OpenLinked();
    master.Append();
    master.FieldByName("Cust_no").SetAsString("S005");
    master.FieldByName("quotation_number").SetAsString("Q9");
    detail.Append();
    detail.FieldByName("name_number").SetAsString("h");
    detail.Post();
    detail.Edit();
    detail.FieldByName("name_number").SetAsString("hx");
    master.FieldByName("quotation_number").SetAsString("Q10");
    EXPECT_EQ(Lines(), QStringList({"S005/Q10/"}));
    master.Post();
    EXPECT_EQ(Column("QuoDilate", "quotation_number||name_number").mid(6), QStringList({"Q10hx"}));
}

// Lines held for a header are the header's: a line set linked elsewhere drops them.
TEST_F(MasterDetailTest, RelinkingTheLinesDropsThoseHeldForTheHeader) {
    OpenLinked();
    master.Append();
    master.FieldByName("Cust_no").SetAsString("S005");
    master.FieldByName("quotation_number").SetAsString("Q9");
    detail.Append();
    detail.FieldByName("name_number").SetAsString("h");
    detail.Post();
    detail.SetDataSource(nullptr);
    EXPECT_FALSE(detail.HoldsRows());
    master.Post();
    detail.SetDataSource(&masterSource);
    master.First();
    master.Edit();
    master.FieldByName("pay_mode").SetAsString("改過");
    master.Post();
    EXPECT_EQ(Column("QuoDilate", "name_number").size(), 6) << "the line went nowhere";
    EXPECT_EQ(Column("Quomaster", "quotation_number").last(), "Q9");
}

// An edit that changes nothing writes nothing, so it waits for no other writer.
TEST_F(MasterDetailTest, UnchangedHeaderWaitsForNoLock) {
    if (OnServer()) {
        GTEST_SKIP() << "about the file's write lock";
    }
    OpenLinked();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(work.filePath("data.mdb").toUtf8().constData(), &raw), SQLITE_OK);
    const SqliteDb other(raw);
    ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    master.Edit();
    EXPECT_EQ(ErrorOf([&] { master.Post(); }), "");
    sqlite3_exec(other.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// The headers are still being read when a new one with its lines is saved, and the rest of the
// read fails: the failure comes before anything is written, never after the commit.
TEST_F(MasterDetailTest, AReadThatFailsLaterFailsTheSaveBeforeAnyWrite) {
    if (OnServer()) {
        GTEST_SKIP() << "the server hands every row over at the open";
    }
    RunSql(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
        "insert into Quomaster (Cust_no, quotation_number) select 'T', 'X' || i from n");
    master.SetCommandText(
        "select * from Quomaster where abs(case when quotation_number = 'X2500' then "
        "-9223372036854775807 - 1 else 1 end) > 0");
    OpenLinked();
    master.Insert();  // unlike Append, reads no further
    master.FieldByName("Cust_no").SetAsString("S005");
    master.FieldByName("quotation_number").SetAsString("Q9");
    detail.Append();
    detail.FieldByName("name_number").SetAsString("h");
    EXPECT_TRUE(ErrorOf([&] { master.Post(); }).contains("integer overflow"));
    EXPECT_EQ(Column("QuoDilate", "name_number").size(), 6);
    EXPECT_FALSE(Column("Quomaster", "quotation_number").contains("Q9"));
    EXPECT_TRUE(detail.HoldsRows());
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
