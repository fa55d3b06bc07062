// What the converter does to the files around it: the new data.mdb keeps the old one's
// permissions, data.mdb names a whole database at every moment of an in-place conversion, a
// killed run's leftovers go with the next run, and a reader that hangs is stopped soon.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cstring>

#include "import_job_fixture.h"

using namespace jetimport;
using namespace importertest;

namespace {

mode_t ModeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

struct stat StatOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : previous_(umask(mask)) {}
    ~ScopedUmask() { umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

  private:
    mode_t previous_;
};

// A process number that no process has: a child that has ended and been reaped.
pid_t EndedProcess() {
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(0);
    }
    waitpid(pid, nullptr, 0);
    return pid;
}

class JetFileSafetyTest : public JetImportJobTest {
  protected:
    QStringList leftovers() const {
        return FolderListing(folder_.path()).filter(QStringLiteral(".jetimport-"));
    }
};

// Converting in place gives every user of a shared folder the access they had; 0600 would
// lock the others out with "unable to open database file".
TEST_F(JetFileSafetyTest, InPlaceTheNewFileGetsTheOldFilesModeAndOwner) {
    const ScopedUmask mask(077);
    for (const mode_t mode : {mode_t(0664), mode_t(0640), mode_t(0444)}) {
        SCOPED_TRACE(mode);
        QFile::remove(file("data.mdb.jet"));
        WriteFile(oldFile(), kOldBytes);
        ASSERT_EQ(chmod(QFile::encodeName(oldFile()).constData(), mode), 0);
        ASSERT_EQ(run({.oldFile = oldFile(), .newFile = {}}, {Customers({"S001"})}), 0)
            << err_.toStdString();
        EXPECT_EQ(ModeOf(oldFile()), mode);
        EXPECT_EQ(customerCount(oldFile()), 1);
    }
}

TEST_F(JetFileSafetyTest, InPlaceAsRootTheNewFileGetsTheOldFilesOwnerAndGroup) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    ASSERT_EQ(chown(QFile::encodeName(oldFile()).constData(), 4321, 8765), 0);
    ASSERT_EQ(run({.oldFile = oldFile(), .newFile = {}}, {Customers({"S001"})}), 0)
        << err_.toStdString();
    EXPECT_EQ(StatOf(oldFile()).st_uid, uid_t(4321));
    EXPECT_EQ(StatOf(oldFile()).st_gid, gid_t(8765));
}

// A file of its own name is a new file like any other: 0666 less the umask.
TEST_F(JetFileSafetyTest, IntoANewFileTheModeFollowsTheUmask) {
    const struct {
        mode_t mask;
        mode_t expected;
    } cases[] = {{.mask = 022, .expected = 0644},
                 {.mask = 002, .expected = 0664},
                 {.mask = 077, .expected = 0600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        const ScopedUmask mask(c.mask);
        QFile::remove(file("new.mdb"));
        ASSERT_EQ(run({.oldFile = oldFile(), .newFile = file("new.mdb")}, {Customers({"S001"})}), 0)
            << err_.toStdString();
        EXPECT_EQ(ModeOf(file("new.mdb")), c.expected);
    }
}

// A run killed after each step that changes the folder: data.mdb is always there, always a
// whole database, the old or the new, and the next run clears what the killed one left.
TEST_F(JetFileSafetyTest, KillAtAnyStepLeavesDataMdbWhole) {
    for (const char* step : {"created", "converted", "kept", "replaced"}) {
        SCOPED_TRACE(step);
        for (const QString& name : FolderListing(folder_.path())) {
            QFile::remove(folder_.filePath(name));
        }
        WriteFile(oldFile(), kOldBytes);
        const pid_t pid = fork();
        if (pid == 0) {
            run({.oldFile = oldFile(), .newFile = {}}, {Customers({"S001", "S002"})}, false,
                [step](const char* reached) {
                    if (std::strcmp(step, reached) == 0) {
                        _exit(9);  // no destructor runs, as after a kill
                    }
                });
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_EQ(WEXITSTATUS(status), 9) << "the run never reached the step";

        const bool replaced = std::strcmp(step, "replaced") == 0;
        if (replaced) {
            EXPECT_EQ(customerCount(oldFile()), 2);
            EXPECT_EQ(FileBytes(file("data.mdb.jet")), kOldBytes);
        } else {
            EXPECT_EQ(FileBytes(oldFile()), kOldBytes);
        }
        EXPECT_EQ(leftovers().size(), replaced ? 0 : 1) << leftovers().join(' ').toStdString();

        err_.clear();
        ASSERT_EQ(run({.oldFile = oldFile(), .newFile = {}}, {Customers({"S003"})}), 0)
            << err_.toStdString();
        EXPECT_EQ(err_.contains("left by a run that was stopped"), !replaced) << err_.toStdString();
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    }
}

// Only the leftovers of ended runs on this very file go; a run still going keeps its files.
TEST_F(JetFileSafetyTest, RemovesOnlyTheLeftoversOfEndedRuns) {
    const QString ended = QString::number(EndedProcess());
    const QString running = QString::number(getppid());
    const QStringList stale = {"data.mdb.jetimport-" + ended + ".new",
                               "data.mdb.jetimport-" + ended + ".new-journal",
                               "data.mdb.jetimport-" + ended + ".keep"};
    const QStringList kept = {"data.mdb.jetimport-" + running + ".new",
                              "other.mdb.jetimport-" + ended + ".new",
                              "data.mdb.jetimport-notes.txt"};
    for (const QString& name : stale + kept) {
        WriteFile(folder_.filePath(name), "unfinished");
    }
    ASSERT_EQ(run({.oldFile = oldFile(), .newFile = {}}, {Customers({"S001"})}), 0)
        << err_.toStdString();
    for (const QString& name : stale) {
        EXPECT_FALSE(QFile::exists(folder_.filePath(name))) << name.toStdString();
        EXPECT_TRUE(err_.contains("removed " + name + ",")) << err_.toStdString();
    }
    for (const QString& name : kept) {
        EXPECT_TRUE(QFile::exists(folder_.filePath(name))) << name.toStdString();
    }
}

// A reader that hangs (libmdb looping on a damaged file) is stopped within seconds, not a
// minute, and the folder stays as it was.
TEST_F(JetFileSafetyTest, HangingReaderIsStoppedSoon) {
    FakeTable hanging = Customers({"S001", "S002", "S003"});
    hanging.stuckAfterRow = 2;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(run({.oldFile = oldFile(), .newFile = {}}, {hanging}, true), 1);
    EXPECT_LT(timer.elapsed(), 15000);
    EXPECT_TRUE(err_.contains("got no further")) << err_.toStdString();
    EXPECT_EQ(FolderListing(folder_.path()), QStringList{"data.mdb"});
    EXPECT_EQ(FileBytes(oldFile()), kOldBytes);
}

}  // namespace
