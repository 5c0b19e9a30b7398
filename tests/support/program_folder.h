#pragma once
// A temporary installation of the program: <tmp>/BIN is the program's folder
// (with the executable name BVR640 unless told otherwise), beside it DAT for
// the parameter file and LOG for the log files. The program's folder and
// name go back to the real ones when the object ends.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <utility>

class TempProgramFolder {
 public:
  explicit TempProgramFolder(const QString& exeName = QStringLiteral("BVR640"));
  ~TempProgramFolder();
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  QString root() const;
  QString bin() const;
  QString dat() const;
  QString log() const;
  QString paramFile() const;  // DAT/QMPARAM.INI

  // DAT/QMPARAM.INI holding the keys in one section (PARAM by default), in the code page.
  void writeParamFile(const QList<std::pair<QString, QString>>& keys,
                      const QString& section = QStringLiteral("PARAM"));
  // DAT/QMPARAM.INI holding exactly these bytes.
  void writeParamFileBytes(const QByteArray& bytes);
  // An executable file in BIN with the given time of last change; returns its path.
  QString createExecutable(const QDateTime& modified = QDateTime());

 private:
  QTemporaryDir dir_;
};
