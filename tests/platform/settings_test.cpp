/*
 * Pins down how SaveSetting, GetSetting and DeleteSetting behave over a folder that holds one ini
 * text file per application. Some tests go through these calls alone, while others write or
 * compare the file's bytes directly to fix the format that other programs share. Later tests cover
 * failures, which a save reports by returning false and setting vb::Err, and then threads and
 * forked processes that save at once. Saves take turns through settings.lock in the same folder,
 * while reads go ahead without waiting for it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/err.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "support/settings_fixture.h"

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own TempSettingsStore
// and sees no entries from another test.
class SettingsTest : public ::testing::Test {
 protected:
  // The error state is reached through a function and not held by the fixture, so it is cleared
  // here; an error number checked later then comes from the test itself.
  void SetUp() override { vb::Err().Clear(); }
  // Gives an empty array both for an empty file and for one that cannot be opened, so a comparison
  // with expected text fails in either case.
  QByteArray fileBytes(const QString& app) {
    QFile f(store.fileOf(app));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Puts bytes in place without SaveSetting, replacing the old content. The folder is made first
  // because it does not exist until something is saved. A failed ASSERT leaves only this helper,
  // and the calling test goes on.
  void writeFile(const QString& app, const QByteArray& bytes) {
    QDir().mkpath(store.folder());
    QFile f(store.fileOf(app));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  TempSettingsStore store;
};

TEST_F(SettingsTest, ValuesAndNamesReadBackExactly) {
  struct Case {
    QString section, key, value;
  };
  // The cases put characters that mean something in the file syntax where they could be misread:
  // an equals sign, semicolon or bracket in a key, line breaks in values and section names,
  // backslashes before an n or at the end, and blanks at either edge. An empty key and an embedded
  // NUL must survive too.
  const QList<Case> cases = {
      {"QM", "QMMENUCNTSTR", "Provider=SQLite;Data Source=C:\\QM\\menu.db;"},
      {"QM", "UserID", QStringLiteral("王小明")},
      {"A1", "DEFDEPTNO", "A01001"},
      {"BVR640", "Remark", QStringLiteral("第一行\r\n第二行\n")},
      {"BVR640", "Blanks", "  both ends  "},
      {"BVR640", "Empty", ""},
      {"BVR640", "Escapes", "\\n is not a line break, \\\\ two backslashes, trailing \\"},
      {"BVR640", "Nul", QString("a") + QChar(u'\0') + "b"},
      {"BVR640", "Equals", "a=b=c"},
      {"odd keys", "a=b", "1"},
      {"odd keys", ";not a comment", "2"},
      {"odd keys", "[not a section]", "3"},
      {"odd keys", " spaced key ", "4"},
      {"odd keys", "back\\slash", "5"},
      {"odd keys", "", "empty key"},
      {"[odd] section", "K", "6"},
      {"multi\nline section", "K", "7"},
  };
  for (const Case& c : cases) ASSERT_TRUE(SaveSetting("APP", c.section, c.key, c.value));
  // Read twice: once as written, once after one more rewrite of the file.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases)
      EXPECT_EQ(GetSetting("APP", c.section, c.key, "<missing>"), c.value)
          << qPrintable(c.section) << "/" << qPrintable(c.key) << " pass " << pass;
    // A save to an unrelated section makes the file be parsed and written out again, so a
    // backslash doubled or lost in that cycle shows up in pass 1.
    ASSERT_TRUE(SaveSetting("APP", "other", "touch", QString::number(pass)));
  }
}

TEST_F(SettingsTest, MissingEntriesGiveTheDefaultButSavedEmptyDoesNot) {
  EXPECT_EQ(GetSetting("SYS", "QM", "UserID"), "");
  EXPECT_EQ(GetSetting("SYS", "QM", "UserID", "dflt"), "dflt");
  EXPECT_FALSE(QFileInfo::exists(store.folder()));  // reading makes nothing

  ASSERT_TRUE(SaveSetting("SYS", "QM", "UserID", ""));
  EXPECT_EQ(GetSetting("SYS", "QM", "UserID", "dflt"), "");
  // These three lookups each miss in a different part of the name: the key, the section, then the
  // application.
  EXPECT_EQ(GetSetting("SYS", "QM", "GrpID", "dflt"), "dflt");
  EXPECT_EQ(GetSetting("SYS", "other", "UserID", "dflt"), "dflt");
  EXPECT_EQ(GetSetting("VUR", "QM", "UserID", "dflt"), "dflt");
}

TEST_F(SettingsTest, NamesIgnoreLetterCase) {
  ASSERT_TRUE(SaveSetting("VUR", "A1", "DEFDEPTNO", "A01001"));
  EXPECT_EQ(GetSetting("vur", "a1", "defdeptno"), "A01001");
  ASSERT_TRUE(SaveSetting("Vur", "a1", "DefDeptNo", "A01002"));
  EXPECT_EQ(GetSetting("VUR", "A1", "DEFDEPTNO"), "A01002");
  EXPECT_EQ(fileBytes("VUR"), "[A1]\nDEFDEPTNO=A01002\n");  // one entry, first spelling kept
  // On a file system that tells letter cases apart, the save under "Vur" could have made a second
  // file, which this listing would show.
  EXPECT_EQ(QDir(store.folder()).entryList({"*.ini"}, QDir::Files), QStringList{"VUR.ini"});

  // A peer's file whose name has another letter case is the same application.
  writeFile("Velt", "[BVR640]\nckHidAmt=Y\n");
  EXPECT_EQ(GetSetting("VELT", "bvr640", "CKHIDAMT"), "Y");
  ASSERT_TRUE(SaveSetting("VELT", "BVR640", "ckHidPaid", "Y"));
  EXPECT_EQ(fileBytes("Velt"), "[BVR640]\nckHidAmt=Y\nckHidPaid=Y\n");
}

TEST_F(SettingsTest, TheFileIsTheDocumentedPeerFormat) {
  ASSERT_TRUE(SaveSetting("SYS", "QM", "UserID", "u1"));
  ASSERT_TRUE(SaveSetting("SYS", "QM", "GrpID", QStringLiteral("群組")));
  ASSERT_TRUE(SaveSetting("SYS", "QM", "K=1", "a\\b\r\nc"));
  ASSERT_TRUE(SaveSetting("SYS", "Other", ";x", "  v  "));
  // An equals sign inside a key is escaped, so K=1 is stored as K\=1 and the next plain equals
  // sign ends the key. A leading semicolon is escaped so the line is not taken for a comment. The
  // backslash, CR and LF in the value become \\, \r and \n, which keeps the entry on one line.
  // Blanks at the edges stay as they are, and the text is UTF-8.
  EXPECT_EQ(fileBytes("SYS"), QStringLiteral("[QM]\nUserID=u1\nGrpID=群組\nK\\=1=a\\\\b\\r\\nc\n"
                                             "[Other]\n\\;x=  v  \n")
                                  .toUtf8());

  // What another program may leave: CR LF, comments, a repeated section, a
  // repeated key, unknown escapes, an entry before any section.
  writeFile("PEER",
            "Stray=1\r\n; comment\r\n[QM]\r\nAPID=QM_LOR\r\nAPID=second\r\n\r\n"
            "[qm]\r\nNew=\\x\\\r\n[B]\r\nK=v\r\n");
  // Of two entries with the same key, the first one counts.
  EXPECT_EQ(GetSetting("PEER", "QM", "APID"), "QM_LOR");
  EXPECT_EQ(GetSetting("PEER", "QM", "New"), "x\\");
  EXPECT_EQ(GetSetting("PEER", "B", "K"), "v");
  EXPECT_EQ(GetSetting("PEER", "QM", "Stray", "none"), "none");
  EXPECT_EQ(GetSetting("PEER", "QM", "; comment", "none"), "none");
}

TEST_F(SettingsTest, DeleteAKeyOrAWholeSection) {
  ASSERT_TRUE(SaveSetting("BVR640", "240315", "SInNO", "A01A240315-001"));
  ASSERT_TRUE(SaveSetting("BVR640", "240315", "Other", "x"));
  ASSERT_TRUE(SaveSetting("BVR640", "240316", "SInNO", "A01A240316-001"));

  ASSERT_TRUE(DeleteSetting("bvr640", "240315", "sinno"));
  EXPECT_EQ(GetSetting("BVR640", "240315", "SInNO", "gone"), "gone");
  EXPECT_EQ(GetSetting("BVR640", "240315", "Other"), "x");

  // Without a key the call removes the whole section, and the file check below shows that its
  // header goes as well.
  ASSERT_TRUE(DeleteSetting("BVR640", "240315"));
  EXPECT_EQ(GetSetting("BVR640", "240315", "Other", "gone"), "gone");
  EXPECT_EQ(GetSetting("BVR640", "240316", "SInNO"), "A01A240316-001");
  EXPECT_EQ(fileBytes("BVR640"), "[240316]\nSInNO=A01A240316-001\n");

  // Deleting what is not there is no error and writes nothing.
  EXPECT_TRUE(DeleteSetting("BVR640", "240316", "absent"));
  EXPECT_TRUE(DeleteSetting("BVR640", "absent"));
  EXPECT_TRUE(DeleteSetting("NOAPP", "absent", "absent"));
  EXPECT_FALSE(QFileInfo::exists(store.fileOf("NOAPP")));
  EXPECT_EQ(vb::Err().Number, 0);
}

TEST_F(SettingsTest, AFileCutShortReadsAsFarAsItIsWhole) {
  const QByteArray whole = QStringLiteral("[QM]\nUserID=王小明\nGrpID=G1\n[A1]\nDEFDEPTNO=A01001\n").toUtf8();
  struct Entry {
    const char* section;
    const char* key;
    QString value;
  };
  const QList<Entry> entries = {{"QM", "UserID", QStringLiteral("王小明")},
                                {"QM", "GrpID", "G1"},
                                {"A1", "DEFDEPTNO", "A01001"}};
  // The cut counts bytes, from an empty file up to the full text, so some cuts fall inside a
  // multi-byte UTF-8 character.
  for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
    const QByteArray part = whole.left(cut);
    writeFile("CUT", part);
    for (const Entry& e : entries) {
      const QByteArray line = QByteArray(e.key) + "=" + e.value.toUtf8() + "\n";
      // An entry counts only when its line feed is present. A file ending in "GrpID=G1" without
      // one must still give the default, since a shortened value cannot be told from a complete
      // one.
      const bool whole_line = part.contains(line);
      EXPECT_EQ(GetSetting("CUT", e.section, e.key, "<none>"), whole_line ? e.value : "<none>")
          << "cut at " << cut << " " << e.key;
    }
  }
  // A save over a cut file keeps every whole entry.
  writeFile("CUT", whole.left(whole.size() - 3));
  // Dropping three bytes leaves the last line as DEFDEPTNO=A010 with no line feed. The save has to
  // parse this file and write it again without losing the complete lines before it.
  ASSERT_TRUE(SaveSetting("CUT", "QM", "APID", "QM_LOR"));
  EXPECT_EQ(GetSetting("CUT", "QM", "UserID"), QStringLiteral("王小明"));
  EXPECT_EQ(GetSetting("CUT", "QM", "GrpID"), "G1");
  EXPECT_EQ(GetSetting("CUT", "QM", "APID"), "QM_LOR");
}

TEST_F(SettingsTest, InvalidBytesDoNotHideTheOtherEntries) {
  // FF, FE, a C3 followed by a line feed, and the pair C0 AF are not valid UTF-8. They stand in a
  // value, a key and a section name, and must not spoil the lines around them.
  writeFile("BAD", "[QM]\nUserID=\xFF\xFE\xC3\nGrpID=G1\n\xFF[=x\n[\xC0\xAF]\nK=v\n");
  EXPECT_EQ(GetSetting("BAD", "QM", "GrpID"), "G1");
  // Only a non-empty result is required here; the exact text that replaces the bad bytes is left
  // open.
  EXPECT_FALSE(GetSetting("BAD", "QM", "UserID").isEmpty());
  ASSERT_TRUE(SaveSetting("BAD", "QM", "APID", "x"));
  EXPECT_EQ(GetSetting("BAD", "QM", "GrpID"), "G1");
}

TEST_F(SettingsTest, AFailedSaveSaysWhyAndLosesNothing) {
  // The store's folder is a file.
  QDir().mkpath(QFileInfo(store.folder()).path());
  {
    QFile f(store.folder());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_FALSE(SaveSetting("SYS", "QM", "UserID", "u1"));
  EXPECT_EQ(vb::Err().Number, 75);
  EXPECT_FALSE(vb::Err().Description.isEmpty());
  // A read in the same state does not fail but falls back to the default.
  EXPECT_EQ(GetSetting("SYS", "QM", "UserID", "dflt"), "dflt");
  // The blocking file has to go before the next step can create a folder at the same path.
  ASSERT_TRUE(QFile::remove(store.folder()));

  // The application's file is a folder: nothing to read, so nothing is overwritten.
  vb::Err().Clear();
  ASSERT_TRUE(QDir().mkpath(store.fileOf("SYS")));
  EXPECT_FALSE(SaveSetting("SYS", "QM", "UserID", "u1"));
  EXPECT_EQ(vb::Err().Number, 75);
  EXPECT_TRUE(QFileInfo(store.fileOf("SYS")).isDir());

  // An application name that would leave the folder.
  for (const QString& app : {QString("../escape"), QString("a/b"), QString(".."), QString("")}) {
    // Cleared in each round, so that the number checked below belongs to this name and not to the
    // one before.
    vb::Err().Clear();
    EXPECT_FALSE(SaveSetting(app, "S", "K", "v")) << qPrintable(app);
    EXPECT_EQ(vb::Err().Number, 75);
    EXPECT_EQ(GetSetting(app, "S", "K", "dflt"), "dflt");
  }
  // This is where "../escape" would have landed, next to the store's folder.
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(store.folder()).path() + "/escape.ini"));
}

TEST_F(SettingsTest, SavesLeaveOnlyWholeFilesReadableByTheUser) {
  // What a writer killed before its rename left.
  ASSERT_TRUE(QDir().mkpath(store.folder()));
  for (const char* name : {"SYS.ini.bvrtmp-k1LLed", "SYS.ini.bvrtmp-000000"}) {
    QFile f(store.folder() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(SaveSetting("SYS", "QM", "K" + QString::number(i), "v"));
  // Hidden files are listed too, so a temporary file with a leading dot would not go unnoticed.
  QStringList names = QDir(store.folder()).entryList(QDir::Files | QDir::Hidden);
  names.sort();
  // The saves must have removed the two leftovers and their own temporary files. The lock file
  // stays in the folder.
  EXPECT_EQ(names, (QStringList{"SYS.ini", "settings.lock"}));
  const auto perms = QFileInfo(store.fileOf("SYS")).permissions();
  EXPECT_TRUE(perms & QFileDevice::ReadOwner);
  EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST_F(SettingsTest, ASaveWaitsForTheLockHolder) {
  ASSERT_TRUE(SaveSetting("SYS", "QM", "UserID", "before"));
  // Takes the same lock file that saves use, so the writer thread below has to wait although it
  // runs in the same process.
  sys::FileLock peer(store.folder() + "/settings.lock");
  ASSERT_TRUE(peer.tryLock());
  std::atomic<bool> saved{false};
  std::thread writer([&] { saved = SaveSetting("SYS", "QM", "UserID", "after"); });
  // Gives the writer time to reach the lock. The read that follows shows that nothing has been
  // written yet and that reading does not need the lock.
  QThread::msleep(100);
  EXPECT_EQ(GetSetting("SYS", "QM", "UserID"), "before");
  // Must come before the join, because the writer is waiting for a lock that this thread holds.
  peer.unlock();
  writer.join();
  EXPECT_TRUE(saved);
  EXPECT_EQ(GetSetting("SYS", "QM", "UserID"), "after");
}

TEST_F(SettingsTest, ThreadsSavingAtOnceLoseNothing) {
  constexpr int kThreads = 8;
  constexpr int kKeys = 25;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  // Each thread has its own section, but all of them rewrite the same file. If reading, changing
  // and replacing it were not one locked step, a save could put back an older copy and drop
  // another thread's entries.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &failures] {
      for (int k = 0; k < kKeys; ++k)
        if (!SaveSetting("VELT", "T" + QString::number(t), "K" + QString::number(k),
                         QString::number(t * 1000 + k)))
          ++failures;
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, 0);
  // Thread 3 stores 3007 under K7, so a value that ended up under another thread or key would be
  // noticed as well as a missing one.
  for (int t = 0; t < kThreads; ++t)
    for (int k = 0; k < kKeys; ++k)
      ASSERT_EQ(GetSetting("VELT", "T" + QString::number(t), "K" + QString::number(k)),
                QString::number(t * 1000 + k));
}

#ifdef Q_OS_UNIX
TEST_F(SettingsTest, ProcessesSavingAtOnceLoseNothing) {
  constexpr int kProcs = 4;
  constexpr int kKeys = 25;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcs; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Failures are counted and passed on through the exit status, because a GoogleTest failure
      // recorded in the child would not reach the parent.
      int bad = 0;
      for (int k = 0; k < kKeys; ++k)
        if (!SaveSetting("VELT", "BVR640", "P" + QString::number(p) + "K" + QString::number(k), "v"))
          ++bad;
      // Leaves at once, so the child neither runs the fixture's teardown nor goes on to the
      // remaining tests.
      _exit(bad == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  // All children must have finished before the entries are read back.
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int p = 0; p < kProcs; ++p)
    for (int k = 0; k < kKeys; ++k)
      ASSERT_EQ(GetSetting("VELT", "BVR640", "P" + QString::number(p) + "K" + QString::number(k)), "v");
}

// Another program of the suite reads while this one saves: it sees the file
// before or after each save, never none.
TEST_F(SettingsTest, AReaderNeverMissesTheFileWhileAnotherProcessSaves) {
  // The child never changes this entry, so a read that gives "none" means the file was missing or
  // incomplete at that moment.
  ASSERT_TRUE(SaveSetting("QM_LOR", "ADOCntStr", "BVR640", "Provider=SQLite;Data Source=main.db"));
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int bad = 0;
    for (int i = 0; i < 300; ++i)
      if (!SaveSetting("QM_LOR", "Reservation", "SInNO", QString::number(i))) ++bad;
    _exit(bad == 0 ? 0 : 1);
  }
  int defaults = 0, reads = 0, status = 0;
  // With WNOHANG the call returns 0 while the child is still running, so the loop reads until it
  // exits, and the last call also collects its status.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    ++reads;
    defaults += GetSetting("QM_LOR", "ADOCntStr", "BVR640", "none") == "none";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Requires more reads than the child makes saves, so that a run with hardly any overlap does not
  // pass unnoticed.
  EXPECT_GT(reads, 300);
  EXPECT_EQ(defaults, 0);
  EXPECT_EQ(GetSetting("QM_LOR", "Reservation", "SInNO"), "299");
}
#endif

TEST(SettingsStore, TestsNeverReachTheUsersOwnStore) {
  // This test has no fixture, so the variable must already be set in the environment of the test
  // run.
  EXPECT_FALSE(qEnvironmentVariableIsEmpty("BVR_SETTINGS_DIR"));
  EXPECT_NE(SettingsFolder(), QDir::homePath() + "/.config/VB and VBA Program Settings");
  // A store created in a scope takes over as the current settings folder.
  TempSettingsStore inner;
  EXPECT_EQ(SettingsFolder(), inner.folder());
}

}  // namespace
