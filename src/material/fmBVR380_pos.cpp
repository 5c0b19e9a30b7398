// The POS material lists of the third page: one list for every store with
// the master extract, or one list per store of the materials VURStore gives
// it, written into the folder of TextDir. Every file is written whole under a
// temporary name and renamed over the old one, so a branch loads either the
// old list or the new one; a list that could not be written stops the
// command and is reported by name.
#include <QDir>
#include <optional>
#include <utility>

#include "dialogs/frmFgDate.h"
#include "dialogs/frmSure.h"
#include "export/export_file.h"
#include "export/pos_lists.h"
#include "export/recordset_csv.h"
#include "foundation/codes.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "foundation/window_helpers.h"
#include "material/fdVUR.h"
#include "material/fmBVR380.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/text.h"
#include "platform/vb.h"

namespace {

const QString kAllStoresProc = QStringLiteral("fmBVR380_cmdGeVURMatList_Click");
const QString kPerStoreProc = QStringLiteral("fmBVR380_cmdVURMatList_Click");
const QString kDone = QStringLiteral("物料轉出完成，檔案:");
const QString kNoMaterial = QStringLiteral("沒有設定任何物料要下庫到分店");

void notice(const QString& msg) {
  DefaultInstance<frmSure>().SHOWMSG(msg, QStringLiteral("訊息視窗"), QStringLiteral("N"), nullptr,
                                     QStringLiteral("確定"), QStringLiteral("取消"), false);
}

std::optional<Decimal> quotationOf(const QHash<QString, Decimal>& prices, const QString& vurNo) {
  const auto it = prices.constFind(vurNo);
  return it == prices.cend() ? std::nullopt : std::optional<Decimal>(*it);
}

}  // namespace

void fmBVR380::bindPosLists() {
  BVR_ON(cmdGeVURMatList, Click);
  BVR_ON(cmdVURMatList, Click);
}

bool fmBVR380::PosListStart(QString& folder, PosPriceRule& rule, QString& dayLiteral) {
  folder = vb::Trim(TextDir.Text);
  if (folder.isEmpty()) {
    DispElaMsg(elaMsg, QStringLiteral("請先指定檔案存放的目錄"));
    return false;
  }
  // One level only: the folder's parent must exist.
  if (!DirExists(folder) && !QDir().mkdir(folder)) {
    DispElaMsg(elaMsg, QStringLiteral("所指定的目錄不存在，且無法建立"));
    return false;
  }
  rule.pricesWanted = mvUpdNoPrice != u"Y" && checkNoPrice.Value() == vbUnchecked;
  rule.byQuotation = rule.pricesWanted && checkMatPriceBySupp_PO.Value() == vbChecked;
  rule.edition = vb::Text(gvCustApp);
  dayLiteral.clear();
  if (!rule.byQuotation) return true;
  frmFgDate& calendar = DefaultInstance<frmFgDate>();
  const QString day = calendar.PickDate() ? DBDateSave(calendar.DATEPICKED) : QString();
  if (day.isEmpty()) {
    notice(QStringLiteral("請指定有效報價日期"));
    return false;
  }
  // The day at 00:00:00; a failure is reported by QuotDate.
  dayLiteral = QuotDate(day);
  return !dayLiteral.isEmpty();
}

void fmBVR380::cmdGeVURMatList_Click() {
  QString folder, day;
  PosPriceRule rule;
  rule.list = PosList::AllStores;
  if (!PosListStart(folder, rule, day)) return;
  BusyWindow busy(*this);

  QList<PosMaterial> materials;
  if (!ReadPosMaterials(materials)) return ErrReport(kAllStoresProc);
  if (materials.isEmpty()) return DispElaMsg(elaMsg, kNoMaterial);
  QHash<QString, Decimal> quotations;
  if (rule.byQuotation && !ReadPosQuotations(day, quotations)) return ErrReport(kAllStoresProc);

  const bool bySupplier = checkBuySuppNo.Value() == vbChecked;
  const QString dir = AddSep(folder, QString::fromLatin1(PATHSEP));
  ansi::ExportCheck check;
  QStringList lines{PosListHeader()};
  for (const PosMaterial& m : materials) {
    if (!PosLineEncodable(check, m.StoreID, m, bySupplier)) return ReportCodePageRefusal(check, folder);
    lines << PosListLine(m.StoreID, m, bySupplier, PosUnitPrice(rule, m, quotationOf(quotations, m.VURNo)));
  }
  // The extract is made before either file is written, so that a code it
  // cannot hold leaves both as they were; it is written once the list is.
  db::Connection* conn = MainConn();
  vb::Err().Clear();
  auto rs = conn ? conn->Execute(PosExtractSQL()) : nullptr;
  if (!rs || rs->State() != db::adStateOpen) {
    if (rs) rs->EOF();  // leaves the error of a statement that returned no rows
    return ErrReport(kAllStoresProc);
  }
  const bool extractRows = !rs->EOF();
  QByteArray extract;
  const bool extractMade = extractRows && RecordsetCsv(*rs, PosExtractColumns(), check, extract);
  if (check.refused()) return ReportCodePageRefusal(check, folder);
  const vb::ErrObject extractError = vb::Err();
  rs->Close();

  const QString listPath = dir + QStringLiteral("VURMatList.txt");
  if (!WriteExportFile(listPath, lines)) return ErrReport(kAllStoresProc);
  DispElaMsg(elaMsg, kDone + listPath);

  const QString extractPath = dir + QStringLiteral("VUR.txt");
  if (!extractRows) {
    DispElaMsg(elaMsg, QStringLiteral("物料轉出失敗"));
  } else if (!extractMade || !WriteExportFile(extractPath, extract)) {
    // The writer's failure, reported by its name; the old extract stays.
    if (!extractMade) vb::Err() = extractError;
    ErrReport(QStringLiteral("SaveRST2CSV"));
    DispElaMsg(elaMsg, QStringLiteral("物料轉出有問題"));
  } else {
    DispElaMsg(elaMsg, kDone + extractPath);
  }
  TellCodePageChanges(check, folder);
}

void fmBVR380::cmdVURMatList_Click() {
  if (!CheckVuRStore()) return notice(QStringLiteral("請先執行BVR0915"));
  QString folder, day;
  PosPriceRule rule;
  rule.list = PosList::PerStore;
  if (!PosListStart(folder, rule, day)) return;
  BusyWindow busy(*this);

  fgTemp.FixedRows = 0;
  fgTemp.FixedCols = 0;
  fgTemp.Rows = 0;
  fgTemp.Cols = 0;
  vb::Err().Clear();
  if (!FGLoad(fgTemp, PosMaterialsSQL())) {
    // A failed statement was reported by the loader.
    if (vb::Err().Number == 0) DispElaMsg(elaMsg, kNoMaterial);
    return;
  }
  QList<PosStore> stores;
  if (!ReadPosStores(stores)) return ErrReport(kPerStoreProc);
  if (stores.isEmpty()) return notice(QStringLiteral("請先執行BVR0915,設定分店要用的物料"));
  // Every store's members and prices from one statement each, whatever the
  // number of stores and materials.
  QSet<QString> assigned;
  if (!ReadPosAssignments(assigned)) return ErrReport(kPerStoreProc);
  QHash<QString, Decimal> quotations;
  if (rule.byQuotation && !ReadPosQuotations(day, quotations)) return ErrReport(kPerStoreProc);

  QList<PosMaterial> materials;
  for (int r = 0; r < fgTemp.Rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < fgTemp.Cols(); ++c) cells << fgTemp.TextMatrix(r, c);
    materials << PosMaterialOf(cells);
  }

  const bool bySupplier = checkBuySuppNo.Value() == vbChecked;
  const QString dir = AddSep(folder, QString::fromLatin1(PATHSEP));
  // Every list is made before the first is written, so that a code none of
  // them can hold leaves them all as they were.
  ansi::ExportCheck check;
  QStringList refused;
  QList<std::pair<QString, QStringList>> lists;
  for (const PosStore& store : stores) {
    // The store code becomes a file name in the folder, nothing more.
    if (!IsFileNamePart(store.Remark)) {
      refused << store.Remark;
      continue;
    }
    QStringList lines{PosListHeader()};
    for (const PosMaterial& m : materials) {
      if (!assigned.contains(PosAssignmentKey(m.VURNo, store.CompNo))) continue;
      if (!PosLineEncodable(check, store.Remark, m, bySupplier)) return ReportCodePageRefusal(check, folder);
      lines << PosListLine(store.Remark, m, bySupplier, PosUnitPrice(rule, m, quotationOf(quotations, m.VURNo)));
    }
    lists.append({PosStoreFileName(store.Remark), lines});
  }
  for (const auto& [fileName, lines] : lists) {
    if (!WriteExportFile(dir + fileName, lines)) return ErrReport(kPerStoreProc);
    elaMsg.Caption = kDone + fileName;
    Refresh();
  }
  if (refused.isEmpty()) notice(QStringLiteral("轉檔作業完成"));
  for (const QString& code : refused) notice(QStringLiteral("分店代號不可作為檔名:") + code);
  TellCodePageChanges(check, folder);
}
