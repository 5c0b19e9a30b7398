// What the receiving window's save transactions share: the check before the
// transaction; inside it, first the lock of the lines' materials (every line
// must name a material that exists), and the postings to the material master
// and the purchase history, in the order of the material code
// (storage/save_order.h): one statement per table where the database has the
// set forms, else one per material or line.
#include "receiving/fmBVR640.h"

#include <algorithm>
#include <optional>

#include "entry/line_rules.h"
#include "foundation/dates.h"
#include "foundation/dialect.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/gridbind.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/vb.h"
#include "storage/fdSIN.h"
#include "storage/fdSIN_H.h"
#include "storage/fdSUPP_S.h"
#include "storage/save_order.h"
#include "storage/table_writer.h"

namespace {

// A focus step whose failure (a window not shown) changes nothing of the check.
void focusQuietly(Control& c) {
  const vb::ErrObject saved = vb::Err();
  c.SetFocus();
  vb::Err() = saved;
}

QString cell(const FlexGrid& fg, int row, int col) { return fg.TextMatrix(row, col); }

QString rnoKey(const QVariant& v) { return QString::number(static_cast<qlonglong>(vb::Val(v))); }

constexpr int kImportCol = 22;    // > 0: the line came from the purchase-order import
constexpr int kSavedQtyCol = 19;  // the quantity as last saved

// A cell's number as the statements write it, rounded as "#0.0000" rounds.
QString fourDecimals(const QString& text) { return CellNumber(text).roundHalfUp(4).toString(); }

}  // namespace

bool fmBVR640::DataCheck() {
  elaMsg.Caption = QString();
  if (txtSInNo.Text().isEmpty()) {
    MsgBox(QStringLiteral("請先輸入訂貨單號..."), vbOKOnly);
    focusQuietly(txtSInNo);
    return false;
  }
  if (vb::Trim(txtSuppNo.Text).isEmpty()) {
    MsgBox(QStringLiteral("需輸入廠商代號"), vbCritical + vbOKOnly);
    focusQuietly(txtSuppNo);
    return false;
  }
  // Lines of blanks only are no lines either: a header of nothing would be
  // stored under a number of its own.
  bool anyLine = false;
  for (int r = fgItem.FixedRows(); r < fgItem.Rows() && !anyLine; ++r)
    anyLine = !vb::Trim(cell(fgItem, r, itemcol::VURNo)).isEmpty();
  if (!anyLine) return false;

  // A line of blanks is no line (the save skips it), whatever its quantity.
  for (int r = fgItem.FixedRows(); r < fgItem.Rows(); ++r) {
    const int state = RowState(fgItem, r);
    if (vb::Trim(cell(fgItem, r, itemcol::VURNo)).isEmpty() || state == fgRowDeleted || state == fgRowLoaded) continue;
    if (!CellNumber(cell(fgItem, r, itemcol::InQty)).isZero()) continue;
    fgItem.Row = r;
    MsgBox(QStringLiteral("第") + cell(fgItem, r, itemcol::Seq) + QStringLiteral("項的進貨數量為零，請檢查....."),
           vbOKOnly);
    focusQuietly(fgItem);
    return false;
  }

  if (mvSinBySubDept == u"Y") {
    vb::Err().Clear();
    if (!G.gConn) vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
    auto rs = G.gConn ? G.gConn->Execute(QStringLiteral("Select StockNo From Corp ") + QStringLiteral(" where CompNo = ") +
                                         QuotStr(txtDeptNo.Text()))
                      : nullptr;
    if (!rs) {
      ErrReport(QStringLiteral("DataCheck"));
      return false;
    }
    if (rs->EOF()) {
      MsgBox(QStringLiteral("此部門未建檔"), vbCritical + vbOKOnly);
      return false;
    }
    txtStockNo.Text = CellNumber(vb::Text(rs->Fields(QStringLiteral("StockNo")).Value())).toString();
  }
  return true;
}

bool fmBVR640::ReadStoredLines() {
  mvStoredLines.clear();
  bool anyStored = false;
  for (int r = fgItem.FixedRows(); r < fgItem.Rows() && !anyStored; ++r)
    anyStored = RowState(fgItem, r) != fgRowAdded && vb::Val(cell(fgItem, r, itemcol::RNo)) >= 1;
  if (!anyStored) return true;  // added lines were never stored
  vb::Err().Clear();
  // Locked as they are read, in one order for every workstation: what the
  // update posts from cannot change under it.
  auto rs = G.gConn ? G.gConn->Execute(QStringLiteral("SELECT RNo, InQty, VURNo, VURFlag FROM SIN WHERE SinNo = ") +
                                       QuotStr(txtSInNo.Text()) + QStringLiteral(" ORDER BY RNo") + SqlForUpdate())
                    : nullptr;
  if (!rs) {
    ErrReport(QStringLiteral("ExecUpdate"));
    return false;
  }
  for (; !rs->EOF(); rs->MoveNext())
    mvStoredLines.insert(rnoKey(rs->Fields(0).Value()),
                         StoredLine{CellNumber(vb::Text(rs->Fields(1).Value())), vb::Trim(vb::Text(rs->Fields(2).Value())),
                                    vb::UCase(vb::Trim(vb::Text(rs->Fields(3).Value())))});
  return true;
}

bool fmBVR640::LockLineMaterials(const QString& procName) {
  mvMaterialsAsked.clear();
  mvMaterialsFound.clear();
  // Taken before the lines are written: a renumbering takes the material's
  // row before it renumbers the lines, so the two queue and never wait for
  // each other in a circle, and a material renumbered or deleted meanwhile
  // is not found.
  QStringList codes;
  for (int r = fgItem.FixedRows(); r < fgItem.Rows(); ++r) {
    const QString code = vb::Trim(cell(fgItem, r, itemcol::VURNo));
    if (!code.isEmpty()) codes << code;
  }
  codes.sort();
  codes.removeDuplicates();
  QStringList literals;
  for (const QString& code : codes) literals << QuotStr(code);
  vb::Err().Clear();
  if (!G.gConn) vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
  bool locked = false;
  if (!G.gConn ||
      !WriterLockInKeyOrder(*G.gConn, QStringLiteral("VUR"), QStringLiteral("VURNo"), literals, &mvMaterialsFound, &locked)) {
    ErrReport(procName);
    return false;
  }
  if (!locked) return true;  // looked up with the postings (LineMaterialsExist)
  for (const QString& code : codes) mvMaterialsAsked.insert(code);
  return LineMaterialsExist();
}

bool fmBVR640::LineMaterialsExist() {
  // The rows the save keeps, in grid order, with their materials.
  std::vector<std::pair<int, QString>> kept;
  QStringList unread;
  for (int r = fgItem.FixedRows(); r < fgItem.Rows(); ++r) {
    const QString code = vb::Trim(cell(fgItem, r, itemcol::VURNo));
    if (RowState(fgItem, r) == fgRowDeleted || code.isEmpty() || IsTaxLine(code)) continue;
    kept.push_back({r, code});
    if (mvMaterialsAsked.contains(code)) continue;
    unread << QuotStr(code);
    mvMaterialsAsked.insert(code);
  }
  if (!unread.isEmpty()) {
    vb::Err().Clear();
    if (!G.gConn) vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
    if (!G.gConn ||
        !WriterKeysFound(*G.gConn, QStringLiteral("VUR"), QStringLiteral("VURNo"), unread, mvMaterialsFound)) {
      ErrReport(QStringLiteral("fmBVR640_UpdVUR"));
      return false;
    }
  }
  for (const auto& [r, code] : kept) {
    if (mvMaterialsFound.contains(code)) continue;
    // Posted to no material, the quantity would be in no stock: the user
    // fixes the line.
    fgItem.Row = r;
    MsgBox(QStringLiteral("物料檔內無此物料: ") + code, vbOKOnly + vbCritical);
    focusQuietly(fgItem);
    return false;
  }
  return true;
}

const fmBVR640::StoredLine* fmBVR640::StoredLineOf(int r) const {
  if (RowState(fgItem, r) == fgRowAdded) return nullptr;  // whatever column 0 still says
  const auto it = mvStoredLines.constFind(rnoKey(cell(fgItem, r, itemcol::RNo)));
  return it == mvStoredLines.constEnd() ? nullptr : &*it;
}

bool fmBVR640::UpdateVUR() {
  const QString number = txtSInNo.Text;
  if (!number.isEmpty() && vb::Mid(number, 4, 1) == u"P") return LineMaterialsExist();

  const bool stockPosted = mvUseRcvWork != u"Y" && mvUseSOut == u"Y" &&
                           !(mvSinBySubDept == u"Y" && CellNumber(txtStockNo.Text) != Decimal(1));
  const QString buyDate = QuotDate(DBDateSave(txtSInDate.Text));
  const QString buySupp = QuotStr(txtSuppNo.Text());

  // What each line posts, from what it stored before this save: a line that
  // changed its material or stock flag takes its stored quantity back out of
  // the stored material and brings its new one into the new material.
  struct Posting {
    QString code;
    int row;
    std::optional<Decimal> stock;  // the stock change, none when no stock is kept
    bool line;                     // the line's own posting (buy price, date, supplier)
  };
  std::vector<Posting> postings;
  for (int r = fgItem.FixedRows(); r < fgItem.Rows(); ++r) {
    const int state = RowState(fgItem, r);
    if (state == fgRowLoaded) continue;
    // A row without a material is not saved, so it posts nothing either.
    const QString code = vb::Trim(cell(fgItem, r, itemcol::VURNo));
    if (code.isEmpty()) continue;
    const StoredLine* stored = StoredLineOf(r);
    const bool storedStock = stockPosted && stored && stored->vurFlag == u"Y" && !stored->qty.isZero();
    if (state == fgRowDeleted) {
      if (storedStock) postings.push_back({stored->vurNo, r, -stored->qty, false});
      continue;
    }
    const bool stockLine = stockPosted && vb::UCase(cell(fgItem, r, itemcol::VURFlag)) == u"Y";
    const Decimal qty = CellNumber(cell(fgItem, r, itemcol::InQty));
    std::optional<Decimal> stock;
    if (storedStock && stockLine && stored->vurNo == code) {
      stock = qty - stored->qty;
    } else {
      if (storedStock) postings.push_back({stored->vurNo, r, -stored->qty, false});
      if (stockLine) stock = qty;
    }
    postings.push_back({code, r, stock, true});
  }
  // In material-code order, the lines of one material in grid order.
  std::stable_sort(postings.begin(), postings.end(),
                   [](const Posting& a, const Posting& b) { return a.code < b.code; });

  // What the postings of one material leave: the stock changes added up; the
  // buy price of its last line with a price; date and supplier when a line
  // of it posts.
  struct Material {
    QString code;
    std::optional<Decimal> stock;
    std::optional<Decimal> price;
    bool line = false;
  };
  std::vector<Material> materials;
  for (const Posting& p : postings) {
    if (!p.line && (!p.stock || p.stock->isZero())) continue;
    if (materials.empty() || materials.back().code != p.code) materials.push_back({p.code, {}, {}, false});
    Material& m = materials.back();
    if (p.stock) m.stock = m.stock.value_or(Decimal()) + *p.stock;
    if (p.line) {
      m.line = true;
      const Decimal price = CellNumber(cell(fgItem, p.row, itemcol::InPrice));
      if (!price.isZero()) m.price = price.roundHalfUp(3);
    }
  }
  if (materials.empty()) return LineMaterialsExist();

  vb::Err().Clear();
  const auto failed = [] {
    ErrReport(QStringLiteral("fmBVR640_UpdVUR"));
    return false;
  };
  if (!G.gConn) {
    vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
    return failed();
  }
  db::Connection& conn = *G.gConn;
  if (SqlSetForms()) {
    // Posted by one statement; the materials of the rows were locked as the
    // transaction began (LockLineMaterials), a stored line's material that
    // no row names any more is locked here. Where no lock looked them up,
    // the statement tells which materials it changed.
    std::vector<QStringList> rows;
    bool ask = false;
    const auto flag = [](bool set) { return set ? QStringLiteral("1") : QStringLiteral("0"); };
    for (const Material& m : materials) {
      ask = ask || !mvMaterialsAsked.contains(m.code);
      rows.push_back({QuotStr(m.code), m.stock.value_or(Decimal()).toString(), flag(m.stock.has_value()),
                      m.price.value_or(Decimal()).toString(), flag(m.price.has_value()), flag(m.line)});
    }
    const QString assignments =
        QStringLiteral("VURQty = CASE WHEN v.column3 = 1 THEN VURQty + v.column2 ELSE VURQty END, "
                       "BuyPrice = CASE WHEN v.column5 = 1 THEN v.column4 ELSE BuyPrice END, "
                       "BuyDate = CASE WHEN v.column6 = 1 THEN ") +
        buyDate + QStringLiteral(" ELSE BuyDate END, BuySuppNo = CASE WHEN v.column6 = 1 THEN ") + buySupp +
        QStringLiteral(" ELSE BuySuppNo END, UpdDate = ") + G.gsNowExpr;
    QSet<QString> updated;
    if (!WriterUpdateFromValues(conn, QStringLiteral("VUR"), QStringLiteral("VURNo"), assignments, rows,
                                ask ? &updated : nullptr))
      return failed();
    if (ask) {
      for (const Material& m : materials) mvMaterialsAsked.insert(m.code);
      mvMaterialsFound.unite(updated);
    }
    return LineMaterialsExist();
  }
  for (const Material& m : materials) {
    QString sql = QStringLiteral("UPDATE VUR SET ");
    if (m.stock) sql += QStringLiteral(" VURQty = VURQty + ") + m.stock->toString() + QStringLiteral(", ");
    if (m.price) sql += QStringLiteral(" BuyPrice = ") + m.price->toString() + QStringLiteral(", ");
    if (m.line) {
      sql += QStringLiteral(" BuyDate = ") + buyDate + QStringLiteral(", ");
      sql += QStringLiteral(" BuySuppNo = ") + buySupp + QStringLiteral(", ");
    }
    sql += QStringLiteral(" UpdDate =  ") + G.gsNowExpr;
    sql += QStringLiteral(" WHERE vurNO = ") + QuotStr(m.code);
    long long changed = 0;
    if (!conn.Execute(sql, changed)) return failed();
  }
  return LineMaterialsExist();
}

bool fmBVR640::UpdSupp_S() {
  const std::vector<int> rows = RowsByMaterial(fgItem, [this](int r) {
    return RowState(fgItem, r) == fgRowAdded && !vb::Trim(cell(fgItem, r, itemcol::VURNo)).isEmpty();
  });
  if (rows.empty()) return true;
  if (!G.gConn) {
    vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
    ErrReport(QStringLiteral("fmBVR640_UpdSupp_S"));
    return false;
  }
  const QString buyDate = DBDateSave(txtSInDate.Text);
  std::vector<udtSUPP_S> history;
  for (int r : rows) {
    udtSUPP_S rec;
    rec.SInNo = txtSInNo.Text();
    rec.SuppNo = txtSuppNo.Text();
    rec.VURNo = cell(fgItem, r, itemcol::VURNo);
    rec.INQty = CellNumber(cell(fgItem, r, itemcol::InQty)).toString();
    rec.BUYPRICE = CellNumber(cell(fgItem, r, itemcol::InPrice)).toString();
    rec.BuyDate = buyDate;
    rec.Remark = cell(fgItem, r, itemcol::VURNo_S);
    history.push_back(rec);
  }
  // One row per supplier and material, also when another workstation
  // inserts the pair at the same moment.
  return SAVE_SUPP_S_ROWS(history, *G.gConn);
}

void fmBVR640::LineFromBoxes(udtSIN& line) const {
  line.SInDate = DBDateSave(txtSInDate.Text);
  line.SinNo = txtSInNo.Text();
  line.DeptNo = txtDeptNo.Text();
  line.SuppNo = txtSuppNo.Text();
  line.SlipType = txtSlipType.Text();
  line.TaxRate = CellNumber(txtTaxRate.Text).toString();
  line.Paid = txtPaid.Text();
  line.DUnit = QString();
  line.Remark = txtRemark.Text();
}

void fmBVR640::LineFromRow(udtSIN& line, int r) const {
  line.ItemNo = CellNumber(cell(fgItem, r, itemcol::Seq)).toString();
  line.VURNo = cell(fgItem, r, itemcol::VURNo);
  line.InQty = CellNumber(cell(fgItem, r, itemcol::InQty)).toString();
  line.Unit = cell(fgItem, r, 6);
  line.DSpec = cell(fgItem, r, itemcol::DSpec);
  line.InPrice = fourDecimals(cell(fgItem, r, itemcol::InPrice));
  line.InAmt = fourDecimals(cell(fgItem, r, itemcol::InAmt));
  line.InvNo = cell(fgItem, r, itemcol::InTax);
  line.UQty = CellNumber(cell(fgItem, r, 13)).toString();
  line.UUnit = cell(fgItem, r, 14);
  line.VURFlag = cell(fgItem, r, itemcol::VURFlag);
  line.LTYPE = cell(fgItem, r, 11);
}

void fmBVR640::HeaderFromBoxes(udtSIN_H& head) const {
  head.SPODate = DBDateSave(txtSpoDate.Text);
  head.SinDate = DBDateSave(txtSInDate.Text);
  head.SlipDate = DBDateSave(txtSlipDate.Text);
  head.SendDate = DBDateSave(txtSendDate.Text);
  head.PayDate = DBDateSave(txtPayDate.Text);
  head.SINNO = txtSInNo.Text();
  head.DeptNo = txtDeptNo.Text();
  head.SuppNO = txtSuppNo.Text();
  head.SlipType = txtSlipType.Text();
  head.TaxRate = CellNumber(txtTaxRate.Text).toString();
  head.Paid = txtPaid.Text();
  head.InvNO = txtInvNo.Text();
  head.Remark = txtRemark.Text();
}

bool fmBVR640::MarkImportedOrderLines(const QString& procName) {
  if (mvImportSPODate.isEmpty() || mvImportSuppNo.isEmpty() || mvImportDeptNo.isEmpty()) return true;
  const std::vector<int> imported = RowsByMaterial(fgItem, [this](int r) {
    return RowState(fgItem, r) != fgRowDeleted && !vb::Trim(cell(fgItem, r, itemcol::VURNo)).isEmpty() &&
           CellNumber(cell(fgItem, r, kImportCol)) > Decimal();
  });
  if (imported.empty()) return true;
  const QString mark = QStringLiteral("Update sin_po set remark = 'Y' ");
  const QString order = QStringLiteral("SPODate = ") + QuotDate(mvImportSPODate) + QStringLiteral("   and suppno = ") +
                        QuotStr(mvImportSuppNo) + QStringLiteral("   and deptno = ") + QuotStr(mvImportDeptNo);
  QStringList statements;
  if (SqlSetForms()) {
    QStringList codes;
    for (int r : imported) codes << QuotStr(cell(fgItem, r, itemcol::VURNo));
    codes.removeDuplicates();
    statements << mark + SqlWhereInKeyOrder(QStringLiteral("sin_po"),
                                           order + QStringLiteral("   and vurno IN (") + codes.join(QStringLiteral(", ")) +
                                               QStringLiteral(")"),
                                           QStringLiteral("vurno, RNo"));
  } else {
    for (int r : imported)
      statements << mark + QStringLiteral(" Where ") + order + QStringLiteral("   and vurno = ") +
                        QuotStr(cell(fgItem, r, itemcol::VURNo));
  }
  for (const QString& sql : statements) {
    long long changed = 0;
    vb::Err().Clear();
    if (!G.gConn) vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
    if (!G.gConn || !G.gConn->Execute(sql, changed)) {
      ErrReport(procName);
      return false;
    }
  }
  return true;
}

void fmBVR640::MarkLinesStored() {
  // The window now shows what is stored, so a save right after writes and
  // posts nothing twice: column 19 is the stored quantity, deleted rows are gone.
  for (int r = fgItem.Rows() - 1; r >= fgItem.FixedRows(); --r) {
    if (RowState(fgItem, r) == fgRowDeleted) {
      fgItem.RemoveItem(r);
    } else if (!vb::Trim(cell(fgItem, r, itemcol::VURNo)).isEmpty()) {
      fgItem.TextMatrix(r, kSavedQtyCol) = cell(fgItem, r, itemcol::InQty);
      fgItem.RowData(r) = int(fgRowLoaded);
    }
  }
}
