#pragma once
// What the export tests share: the receiving window's workstation (program
// folder, settings store, scripted prompter, fixed clock, the fixture
// database as the main connection on every engine), and files read back as
// bytes and as text of the code page.

#include <QString>

#include "foundation/foundation_testing.h"  // ReadBytes, WriteBytes
#include "platform/sqlscript.h"
#include "platform/text.h"
#include "receiving/document_fixture.h"

class ExportTest : public DocumentTest {
 protected:
  // Error file entries written under procName.
  int errorFileEntries(const QString& procName) const {
    return ansi::decode(ReadBytes(G.gsErrFile)).count(QStringLiteral("處理程序: (") + procName + QStringLiteral(")"));
  }
  // A name as the engine reports it: PostgreSQL folds unquoted names to lower case.
  QString reported(const QString& name) const { return isPostgres() ? name.toLower() : name; }
  // Statements of a script with the engine's tokens (@ID@, @DATE@), run on the test database.
  void execScript(const QString& script) {
    QStringList statements;
    QString error;
    ASSERT_TRUE(SplitSqlScript(script, SqlScriptTokens(testdb::Dialect(GetParam())), &statements, &error))
        << qPrintable(error);
    for (const QString& s : statements) db->exec(s);
  }
};
