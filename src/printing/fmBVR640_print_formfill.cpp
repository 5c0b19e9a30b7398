// The form-fill prints on pre-printed stationery: the shown document on the
// shared blank preview, and every listed or the selected listed documents,
// read from the database, on a preview of their own shown modally.
#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>

#include "entry/line_rules.h"
#include "foundation/codes.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "platform/db.h"
#include "platform/err.h"
#include "platform/printer.h"
#include "platform/vb.h"
#include "preview/frmVSPBlank.h"
#include "printing/formfill_layout.h"
#include "printing/print_frame.h"
#include "receiving/fmBVR640.h"

namespace {

// The document list's columns the prints read.
enum ListColumn {
  lcSInNo = 0,
  lcSInDate = 1,
  lcDeptNo = 2,
  lcDeptName = 3,
  lcSuppNo = 4,
  lcSuppName = 5,
  lcSlipType = 6,
  lcSlipTypeName = 7,
  lcRemark = 14,
};

// Keys per statement: Oracle takes at most 1000 expressions in an IN list.
constexpr qsizetype kKeysPerStatement = 500;

// A line of a listed document as stored, with its material's texts.
struct ListedLine {
  QString itemNo, vurNo, qty, price, amount, vurFlag, ltype, slipType, name, dscp, unit;
};
// By the trimmed document number.
using ListedDocuments = QHash<QString, QList<ListedLine>>;

QString Field(db::Recordset& rs, const char* name) { return vb::Text(rs.Fields(QString::fromLatin1(name)).Value()); }

// Runs head + " IN (literals) " + tail for the keys, a few hundred at a time,
// and hands every row to take. False after a failed statement (vb::Err()).
template <class Take>
bool ReadByKeys(const QString& head, const QStringList& keys, const QString& tail, Take take) {
  QStringList literals;
  QSet<QString> seen;
  for (const QString& k : keys) {
    const QString lit = QuotStr(k);
    if (!seen.contains(lit)) {
      seen.insert(lit);
      literals << lit;
    }
  }
  db::Connection* conn = MainConn();
  if (!conn) return false;
  for (qsizetype from = 0; from < literals.size(); from += kKeysPerStatement) {
    const QString sql = head + QStringLiteral(" In (") + literals.mid(from, kKeysPerStatement).join(u',') +
                        QStringLiteral(") ") + tail;
    const std::shared_ptr<db::Recordset> rs = conn->Execute(sql);
    if (!rs) return false;
    for (; !rs->EOF(); rs->MoveNext()) take(*rs);
    rs->Close();
  }
  return true;
}

// The lines of the documents numbered, each document's by ItemNo, with the
// name, description and unit of their materials (empty for a material the
// master lacks), in one statement per few hundred documents.
std::optional<ListedDocuments> ReadListedLines(const QStringList& numbers) {
  ListedDocuments docs;
  const bool ok = ReadByKeys(
      QStringLiteral("Select i.SInNo, i.ItemNo, i.VURNo, i.InQty, i.InPrice, i.InAmt, i.VURFlag, i.LTYPE, "
                     "i.SlipType, v.VURName, v.VURDscp, v.Unit From SIN i Left Join VUR v On i.VURNo = v.VURNo "
                     "Where i.SInNo"),
      numbers, QStringLiteral("Order By i.SInNo, i.ItemNo, i.RNo"), [&](db::Recordset& rs) {
        docs[Field(rs, "SInNo").trimmed()].append({Field(rs, "ItemNo"), Field(rs, "VURNo"), Field(rs, "InQty"),
                                                   Field(rs, "InPrice"), Field(rs, "InAmt"), Field(rs, "VURFlag"),
                                                   Field(rs, "LTYPE"), Field(rs, "SlipType"), Field(rs, "VURName"),
                                                   Field(rs, "VURDscp"), Field(rs, "Unit")});
      });
  if (!ok) return std::nullopt;
  return docs;
}

// CompName by the trimmed CompNo of the departments.
std::optional<QHash<QString, QString>> ReadCompanyNames(const QStringList& depts) {
  QHash<QString, QString> names;
  const bool ok =
      ReadByKeys(QStringLiteral("Select CompNo, CompName From CORP Where CompNo"), depts, QString(),
                 [&](db::Recordset& rs) { names.insert(Field(rs, "CompNo").trimmed(), Field(rs, "CompName")); });
  if (!ok) return std::nullopt;
  return names;
}

QString ListCell(const FlexGrid& fg, int row, ListColumn col) { return fg.TextMatrix(row, col); }

QStringList ListColumnTexts(const FlexGrid& fg, const QList<int>& rows, ListColumn col) {
  QStringList out;
  for (int r : rows) out << ListCell(fg, r, col);
  return out;
}

const QList<ListedLine>& LinesOf(const ListedDocuments& docs, const FlexGrid& fg, int row) {
  static const QList<ListedLine> none;
  const auto it = docs.constFind(ListCell(fg, row, lcSInNo).trimmed());
  return it == docs.cend() ? none : *it;
}

// What the list row gives every listed print's header.
FormFillHeader ListHeader(const fmBVR640& w, int row) {
  const FlexGrid& fg = w.fgList;
  FormFillHeader h;
  h.font = w.mvFont;
  h.sinNo = ListCell(fg, row, lcSInNo);
  h.sinDate = ListCell(fg, row, lcSInDate);
  h.suppNo = ListCell(fg, row, lcSuppNo);
  h.suppName = ListCell(fg, row, lcSuppName);
  h.remark = ListCell(fg, row, lcRemark);
  return h;
}

// A stored number written plain ("2.5000" as 2.5, item 001 as 1).
QString Plain(const QString& stored) { return NumberText(CellNumber(stored)); }

enum class PriceText { Plain, AmountFormat };

QList<FormFillLine> FormLines(const QList<ListedLine>& stored, PriceText price) {
  const auto money = [price](const QString& v) {
    return price == PriceText::Plain ? Plain(v) : AmountText(CellNumber(v), G.gsAmtFmt);
  };
  QList<FormFillLine> lines;
  for (const ListedLine& l : stored) {
    const QStringList cells = {Plain(l.itemNo), l.vurNo,        l.name,          l.dscp,    l.unit,
                               Plain(l.qty),    money(l.price), money(l.amount), l.vurFlag, l.ltype};
    lines.append({cells.join(u'|') + u';', l.vurNo, CellNumber(l.amount)});
  }
  return lines;
}

// The slip type texts of the selected print, one code table read per code.
class SlipTypeTexts {
 public:
  QString text(const QString& slipType) {
    if (slipType == u"1") return FormFillSlipTypeText(slipType, QString());
    const auto it = known_.constFind(slipType);
    if (it != known_.cend()) return *it;
    QString dscp;
    if (!getCodeDscp(QStringLiteral("SlipType"), slipType, dscp)) dscp.clear();
    known_.insert(slipType, dscp);
    return dscp;
  }

 private:
  QHash<QString, QString> known_;
};

// The document's slip type: the first of its lines' distinct slip types in
// their sorted order.
QString DocumentSlipType(const QList<ListedLine>& stored) {
  QString first = stored.first().slipType;
  for (const ListedLine& l : stored) first = std::min(first, l.slipType);
  return first;
}

// The selected document of the list row from the page printer's position on;
// its own failure is reported and the print goes on with the next one.
void PrintQ2(const fmBVR640& w, int row, frmVSPBlank& preview, const QList<ListedLine>& stored,
             SlipTypeTexts& slipTypes) {
  PrintTrap(QStringLiteral("fmBVR640_PrintQ2"), [&] {
    if (stored.isEmpty()) return true;
    const FlexGrid& fg = w.fgList;
    FormFillHeader h = ListHeader(w, row);
    h.title = ListCell(fg, row, lcDeptName);
    h.slipTypeText = slipTypes.text(DocumentSlipType(stored));
    h.deptText = (ListCell(fg, row, lcDeptNo) + ListCell(fg, row, lcDeptName)).trimmed();
    return LayOutFormFill(*preview.vsp, h, FormLines(stored, PriceText::AmountFormat), kFormFillListFormat);
  });
}

// A batch print of the list rows on a preview of its own, shown modally once
// laid out: each document with lines from a new page (the first on page 1),
// a document without lines takes none. print lays out one document at the
// page printer's position; false abandons the whole print.
bool PrintListedDocuments(const FlexGrid& list, const QList<int>& rows, bool prepare,
                          const std::function<bool(int, const QList<ListedLine>&, frmVSPBlank&)>& print) {
  const std::optional<ListedDocuments> docs = ReadListedLines(ListColumnTexts(list, rows, lcSInNo));
  if (!docs) return false;
  frmVSPBlank frm;
  PagePrinter& vsp = *frm.vsp;
  if (prepare) vsp.Prepare();
  vsp.setOrientation(0);
  vsp.StartDoc();
  bool first = true;
  for (int r : rows) {
    const QList<ListedLine>& stored = LinesOf(*docs, list, r);
    if (stored.isEmpty()) continue;
    if (!first) vsp.NewPage();
    first = false;
    if (!print(r, stored, frm)) return false;
  }
  vsp.EndDoc();
  frm.Show(vbModal);
  return true;
}

}  // namespace

void fmBVR640::cmdPrintQ2_Click() {
  PrintTrap(QStringLiteral("fmBVR640_cmdPrintQ2_Click"), [&] {
    if (!DocumentPrintable(*this)) return true;
    frmVSPBlank& frm = DefaultInstance<frmVSPBlank>();
    PagePrinter& vsp = *frm.vsp;
    frm.ResetPage();
    vsp.Prepare();
    vsp.setOrientation(0);
    vsp.StartDoc();

    FormFillHeader h;
    h.font = mvFont;
    h.title = txtCompName.Text();
    h.slipTypeText = FormFillSlipTypeText(txtSlipType.Text(), txtSlipTypeName.Text());
    h.sinNo = txtSInNo.Text();
    h.sinDate = txtSInDate.Text();
    h.suppNo = txtSuppNo.Text();
    h.suppName = txtSuppName.Text();
    h.deptText = (txtDeptNo.Text() + txtDeptName.Text()).trimmed();
    h.remark = txtRemark.Text();
    // Every visible cell but the supplier's item code; the amount by the
    // program's number rule, so that "1,234" counts as printed.
    const LineCellRange cells{-1, {itemcol::VURNo_S}};
    QList<FormFillLine> lines;
    for (int r : PrintableLines(fgItem))
      lines.append({LineCells(fgItem, r, cells), fgItem.TextMatrix(r, itemcol::VURNo),
                    CellNumber(fgItem.TextMatrix(r, itemcol::InAmt))});
    if (!LayOutFormFill(vsp, h, lines, kFormFillShownFormat)) return false;
    vsp.EndDoc();
    frm.Show(vbModeless);
    return true;
  });
}

void fmBVR640::cmdPrintQ2_ALL_Click() {
  if (fgList.Rows() <= fgList.FixedRows()) return;
  PrintTrap(QStringLiteral("fmBVR640_cmdPrintQ2_ALL_Click"), [&] {
    QList<int> rows;
    for (int r = fgList.FixedRows(); r < fgList.Rows(); ++r) rows << r;
    const std::optional<QHash<QString, QString>> companies =
        ReadCompanyNames(ListColumnTexts(fgList, rows, lcDeptNo));
    if (!companies) return false;
    return PrintListedDocuments(fgList, rows, false, [&](int r, const QList<ListedLine>& stored, frmVSPBlank& frm) {
      FormFillHeader h = ListHeader(*this, r);
      h.title = companies->value(ListCell(fgList, r, lcDeptNo).trimmed());
      h.slipTypeText = FormFillSlipTypeText(ListCell(fgList, r, lcSlipType), ListCell(fgList, r, lcSlipTypeName));
      h.deptText = (ListCell(fgList, r, lcDeptNo) + ListCell(fgList, r, lcDeptName)).left(10);
      h.entryClerk = false;
      return LayOutFormFill(*frm.vsp, h, FormLines(stored, PriceText::Plain), kFormFillListFormat);
    });
  });
}

void fmBVR640::cmdPrintQ2B_Click() {
  if (fgList.Rows() <= fgList.FixedRows()) return;
  PrintTrap(QStringLiteral("fmBVR640_cmdPrintQ2B_Click"), [&] {
    QList<int> rows;
    for (int r = fgList.FixedRows(); r < fgList.Rows(); ++r)
      if (fgList.IsSelected(r)) rows << r;
    SlipTypeTexts slipTypes;
    return PrintListedDocuments(fgList, rows, true, [&](int r, const QList<ListedLine>& stored, frmVSPBlank& frm) {
      PrintQ2(*this, r, frm, stored, slipTypes);
      return true;  // its own failure ends only that document
    });
  });
}
