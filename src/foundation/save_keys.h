#pragma once
// The unique keys the saves and the numbering rely on: the purchase history's
// and the number counters' insert-or-update name their key (ON CONFLICT),
// and a document number another workstation stored meanwhile is told by the
// header's key. schema/tables.sql creates them; an installation's database
// may lack them, and every save would then end in an engine error.

#include <QString>
#include <QStringList>

// The tables whose key is looked for.
inline constexpr char kSUPP_SKey[] = "SUPP_S";
inline constexpr char kXXNOKey[] = "xxNO";
inline constexpr char kSIN_HKey[] = "SIN_H";

// Start-up, on the main connection: where the engine lets the program look
// (SqlUniqueKeyColumns), the tables that exist without their key go into
// G.gvMissingKeys and one box names them. Elsewhere, or when the look fails
// (logged as "CheckSaveKeys"), no key counts as missing.
void CheckSaveKeys();
// The box's text: each missing key with its columns and the statement of
// schema/tables.sql that makes it; empty when none is missing.
QString MissingKeysMessage();
// True when none of tables was found without its key; else the start-up's
// box again and false, before the caller sends a statement.
bool SaveKeysPresent(const QStringList& tables);
