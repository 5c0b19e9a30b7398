/*
 * Keeps settings by application, section and key: through QSettings on Windows, elsewhere in a
 * text file that is parsed into a Store of sections and entries. Reading loads the file without a
 * lock and falls back to the default value on failure. Saving and deleting each pass a change
 * function to update, which takes the folder lock, loads, applies the change and rewrites the
 * whole file. Their failures raise error 75 and return false.
 */
#include "platform/settings.h"

#include "platform/err.h"

#ifdef Q_OS_WIN

#include <QSettings>

namespace {

QString registryPath(const QString& app) {
  return QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\") + app;
}

// The constant false lets callers write "status is good || failed(app)" as their result.
bool failed(const QString& app) {
  vb::Err().Raise(75, QStringLiteral("設定無法寫入: %1").arg(app));
  return false;
}

}  // namespace

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue) {
  QSettings s(registryPath(app), QSettings::NativeFormat);
  s.beginGroup(section);
  return s.value(key, defaultValue).toString();
}

bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value) {
  QSettings s(registryPath(app), QSettings::NativeFormat);
  s.beginGroup(section);
  s.setValue(key, value);
  s.endGroup();
  // QSettings may delay its writes; syncing first makes status() tell whether this one succeeded.
  s.sync();
  return s.status() == QSettings::NoError || failed(app);
}

bool DeleteSetting(const QString& app, const QString& section, const QString& key) {
  QSettings s(registryPath(app), QSettings::NativeFormat);
  if (key.isEmpty()) {
    s.remove(section);
  } else {
    s.beginGroup(section);
    s.remove(key);
    s.endGroup();
  }
  s.sync();
  return s.status() == QSettings::NoError || failed(app);
}

QString SettingsFolder() { return QString(); }

#else

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/system.h"
#include "platform/whole_file.h"

namespace {

// Longest wait for another writer, in milliseconds; after that the change fails instead of
// hanging.
constexpr int kLockWaitMs = 10000;

struct Entry {
  QString key;
  QString value;
};

// Pointers from find, here and in Store, point into the list and are good only until it next grows
// or shrinks.
struct Section {
  QString name;
  QList<Entry> entries;

  Entry* find(const QString& key) {
    for (Entry& e : entries)
      if (e.key.compare(key, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
  }
};

struct Store {
  QList<Section> sections;

  Section* find(const QString& name) {
    for (Section& s : sections)
      if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
  }
};

// Works in one pass from the left, so an escaped backslash followed by "n" gives a backslash and
// an "n", not a line feed.
QString unescape(QStringView s) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != u'\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const QChar c = s[++i];
    if (c == u'n')
      out += u'\n';
    else if (c == u'r')
      out += u'\r';
    else if (c == u'0')
      out += QChar(u'\0');
    else
      out += c;
  }
  return out;
}

// Keys need more escapes than names and values: a bare '=' would end the key early, and a leading
// ';' or '[' would make parse see a comment or a section. The key "a=b" is written as "a\=b".
QString escape(const QString& s, bool isKey) {
  QString out;
  out.reserve(s.size() + 4);
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == u'\\')
      out += QStringLiteral("\\\\");
    else if (c == u'\n')
      out += QStringLiteral("\\n");
    else if (c == u'\r')
      out += QStringLiteral("\\r");
    else if (c == QChar(u'\0'))
      out += QStringLiteral("\\0");
    else if (isKey && (c == u'=' || (i == 0 && (c == u';' || c == u'['))))
      out += u'\\' + QString(c);
    else
      out += c;
  }
  return out;
}

Store parse(const QByteArray& bytes) {
  Store store;
  QList<QByteArray> lines = bytes.split('\n');
  // split returns at least one element, even for an empty file, so there is one to remove.
  lines.removeLast();  // after the last LF: empty, or the tail of a cut file
  // Points into store.sections and is set again after each append, which may move the sections.
  Section* current = nullptr;
  for (QByteArray& raw : lines) {
    // A carriage return that belongs to a value is written as an escape, so a raw one here is part
    // of the line end.
    if (raw.endsWith('\r')) raw.chop(1);
    if (raw.isEmpty() || raw.startsWith(';')) continue;
    const QString line = QString::fromUtf8(raw);
    // Only the outer brackets count, so a section name may itself contain ']' without an escape.
    if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
      const QString name = unescape(QStringView(line).mid(1, line.size() - 2));
      current = store.find(name);
      if (!current) {
        store.sections.append(Section{name, {}});
        current = &store.sections.last();
      }
      continue;
    }
    if (!current) continue;
    qsizetype eq = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
      // Skips the escaped character. In "a\=b=c" the '=' at index 2 is passed over and eq becomes
      // 4, giving the key "a=b" and the value "c".
      if (line[i] == u'\\')
        ++i;
      else if (line[i] == u'=') {
        eq = i;
        break;
      }
    }
    if (eq < 0) continue;
    const QString key = unescape(QStringView(line).left(eq));
    // Later duplicates are not stored, so the next rewrite removes them from the file.
    if (!current->find(key))
      current->entries.append(Entry{key, unescape(QStringView(line).mid(eq + 1))});
  }
  return store;
}

// Each line ends with LF, which parse relies on: it discards whatever follows the last one.
QByteArray serialize(const Store& store) {
  QString text;
  for (const Section& s : store.sections) {
    text += u'[' + escape(s.name, false) + QStringLiteral("]\n");
    for (const Entry& e : s.entries) text += escape(e.key, true) + u'=' + escape(e.value, false) + u'\n';
  }
  return text.toUtf8();
}

bool fail(const QString& why) {
  vb::Err().Raise(75, why);
  return false;
}

// An application name becomes a file name: it must stay one.
bool validApp(const QString& app) {
  return !app.isEmpty() && app != QStringLiteral(".") && app != QStringLiteral("..") &&
         !app.contains(u'/') && !app.contains(u'\\') && !app.contains(QChar(u'\0'));
}

QString fileFor(const QString& folder, const QString& app) {
  const QString wanted = app + QStringLiteral(".ini");
  const QString exact = folder + u'/' + wanted;
  if (QFileInfo::exists(exact)) return exact;
  // Hidden files are listed as well, since an application name may begin with a dot.
  const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  for (const QString& name : names)
    if (name.compare(wanted, Qt::CaseInsensitive) == 0) return folder + u'/' + name;
  return exact;
}

// Reads the store of one file; a missing file is an empty store. The file is
// opened, not tested first: while a writer renames the new file over it, a
// test of the name can meet the old file with no link left (which Qt reports
// as missing), whereas an open gets the old file or the new one, both whole.
bool load(const QString& path, Store& store) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  // A missing file counts as success and leaves the store empty. Other errors must fail, or update
  // would write a new file over one it could not read.
  if (fd < 0) return errno == ENOENT;
  QFile f;
  // Once opened, f owns the descriptor and closes it; when opening fails it is still ours to
  // close.
  if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  const QByteArray bytes = f.readAll();
  // readAll can return part of the data on an error; parsing that would lose the rest at the next
  // rewrite.
  if (f.error() != QFileDevice::NoError) return false;
  store = parse(bytes);
  return true;
}

// Runs change on the application's store under the folder lock and writes the
// result back when change says it changed something.
template <typename Change>
bool update(const QString& app, bool createFolder, Change change) {
  if (!validApp(app)) return fail(QStringLiteral("設定的程式名稱不正確: %1").arg(app));
  const QString folder = SettingsFolder();
  const QFileInfo folderInfo(folder);
  if (!folderInfo.exists()) {
    // Without a folder there is nothing to delete, so DeleteSetting succeeds and creates nothing.
    if (!createFolder) return true;
    if (!QDir().mkpath(folder)) return fail(QStringLiteral("無法建立設定資料夾: %1").arg(folder));
    // Only a folder made here is restricted to its owner; an existing one keeps its permissions.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
  } else if (!folderInfo.isDir()) {
    return fail(QStringLiteral("設定資料夾不是資料夾: %1").arg(folder));
  }

  // Taken before the file is looked up and read, so that no other writer's change falls between
  // our read and our write. The destructor releases it on every return below.
  sys::FileLock lock(folder + QStringLiteral("/settings.lock"));
  if (!lock.tryLock(kLockWaitMs)) {
    // An empty error text means that the wait ran out while another holder had the lock.
    return fail(lock.errorString().isEmpty()
                    ? QStringLiteral("設定檔正被其他程式使用,請稍後再試: %1").arg(folder)
                    : lock.errorString());
  }
  const QString path = fileFor(folder, app);
  Store store;
  // A file that cannot be read is never overwritten: that would lose its entries.
  if (!load(path, store)) return fail(QStringLiteral("設定檔無法讀取: %1").arg(path));
  // Nothing changed, so the file stays untouched and the call still succeeds.
  if (!change(store)) return true;

  // Synced, so that a crash finds the old file or the new one; new files are
  // the user's alone.
  QString why;
  if (!sys::WriteWholeFile(path, serialize(store), &why, {0600, true}))
    return fail(QStringLiteral("設定檔無法寫入: %1 (%2)").arg(path, why));
  return true;
}

}  // namespace

QString SettingsFolder() {
  const QString dir = qEnvironmentVariable("BVR_SETTINGS_DIR");
  if (!dir.isEmpty()) return QDir::cleanPath(dir);
  return QDir::homePath() + QStringLiteral("/.config/VB and VBA Program Settings");
}

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue) {
  // A bad application name is not reported when reading; the caller just gets the default.
  if (!validApp(app)) return defaultValue;
  const QString folder = SettingsFolder();
  if (!QFileInfo(folder).isDir()) return defaultValue;
  Store store;
  if (!load(fileFor(folder, app), store)) return defaultValue;
  Section* s = store.find(section);
  const Entry* e = s ? s->find(key) : nullptr;
  return e ? e->value : defaultValue;
}

bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value) {
  return update(app, true, [&](Store& store) {
    Section* s = store.find(section);
    if (!s) {
      store.sections.append(Section{section, {}});
      s = &store.sections.last();
    }
    if (Entry* e = s->find(key)) {
      // Saving an equal value costs no rewrite.
      if (e->value == value) return false;
      // Only the value is replaced: a key stored as "Path" keeps that spelling when saved as
      // "PATH".
      e->value = value;
    } else {
      s->entries.append(Entry{key, value});
    }
    return true;
  });
}

bool DeleteSetting(const QString& app, const QString& section, const QString& key) {
  return update(app, false, [&](Store& store) {
    Section* s = store.find(section);
    if (!s) return false;
    if (key.isEmpty()) {
      store.sections.removeIf(
          [&](const Section& x) { return x.name.compare(section, Qt::CaseInsensitive) == 0; });
      return true;
    }
    // The count tells update whether to rewrite. The section itself stays, even with no entries
    // left.
    return s->entries.removeIf([&](const Entry& e) {
      return e.key.compare(key, Qt::CaseInsensitive) == 0;
    }) > 0;
  });
}

#endif
