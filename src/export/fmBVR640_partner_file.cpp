// The partner order file: one supplier's receiving lines of one picked day as
// 89-byte records (a header, one detail per line with a quantity, a trailer
// with the count), for the partner chain's ordering system.
#include <QDate>
#include <QList>
#include <QStringList>
#include <vector>

#include "dialogs/frmFgDate.h"
#include "dialogs/frmPickF2.h"
#include "dialogs/frmSure.h"
#include "export/export_file.h"
#include "export/partner_file.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/literals.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/decimal.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/vb.h"
#include "receiving/fmBVR640.h"

namespace {

const QString kProc = QStringLiteral("fmBVR640_Export2File");
// The widest places the format has for a line's numbers and its document.
constexpr int kQtyPlaces = 5, kPricePlaces = 8, kMinBuyPlaces = 5, kDocPlaces = 16, kSeqPlaces = 4;

// However the command ends, the bar is empty and the pointer normal.
class EndOfExport {
 public:
  explicit EndOfExport(Panel& bar) : bar_(bar) {}
  ~EndOfExport() {
    bar_.Caption = QString();
    Screen.MousePointer = vbDefault;
  }
  EndOfExport(const EndOfExport&) = delete;
  EndOfExport& operator=(const EndOfExport&) = delete;

 private:
  Panel& bar_;
};

// A quantity or price as the records split it: rounded to two decimals half
// away from zero, then its whole part and the two digits after the point.
struct Split {
  QString whole;
  QString fraction;
};
Split SplitNumber(const Decimal& value) {
  const Decimal rounded = value.roundHalfUp(2);
  return {rounded.floor(0).toString(), rounded.toFixed(2).right(2)};
}

// One receiving line as the detail record takes it.
struct Detail {
  QString sinNo;
  QString itemNo;
  QString deptNo;
  QVariant fileDate;
  QString vurNo;
  QString minBuy;
  Split qty;
  Split price;
};

QString FieldText(db::Recordset& rs, const char* name) {
  return vb::Text(rs.Fields(QString::fromLatin1(name)).Value());
}

// The line's number, or false (the error left for the trap) for a text that is none.
bool ReadNumber(db::Recordset& rs, const char* name, Decimal& value) {
  const QString text = FieldText(rs, name);
  bool ok = false;
  value = Decimal::fromText(text, &ok);
  if (ok) return true;
  vb::Err().Raise(13, QStringLiteral("%1 不是數字: ").arg(QString::fromLatin1(name)) + text + QStringLiteral(" ,進貨單號:") +
                          FieldText(rs, "SinNo") + QStringLiteral(" ,序號:") + FieldText(rs, "ItemNo"));
  return false;
}

// Whether every value of the line keeps its places: nothing is cut and no sign
// is written where the format has no place for one.
bool Fits(const Detail& d, const Decimal& qty, const Decimal& price, int seq) {
  auto within = [](const QString& text, int places) { return ansi::byteLength(text) <= places; };
  return !qty.isNegative() && !price.isNegative() && within(d.qty.whole, kQtyPlaces) &&
         within(d.price.whole, kPricePlaces) && within(d.minBuy, kMinBuyPlaces) &&
         within(vb::Replace(d.sinNo, QStringLiteral("-"), QString()), kDocPlaces) &&
         within(QString::number(seq), kSeqPlaces);
}

// The installation's two party codes.
QStringList PartyCodes() {
  const QString section = sys::ExeName();
  return {GetSetting(QStringLiteral("VELT"), section, QStringLiteral("QRVPartyCode1")),
          GetSetting(QStringLiteral("VELT"), section, QStringLiteral("QRVPartyCode2"))};
}

// Every field of the file is a number or a code the partner matches on.
bool Encodable(ansi::ExportCheck& check, const QStringList& parties, const std::vector<Detail>& details) {
  if (!check.key(QStringLiteral("表頭"), QStringLiteral("QRVPartyCode1"), parties[0]) ||
      !check.key(QStringLiteral("表頭"), QStringLiteral("QRVPartyCode2"), parties[1]))
    return false;
  for (const Detail& d : details) {
    const QString record = QStringLiteral("進貨單號 ") + d.sinNo + QStringLiteral(" 序號 ") + d.itemNo;
    if (!check.key(record, QStringLiteral("進貨單號"), d.sinNo) ||
        !check.key(record, QStringLiteral("部門"), vb::Left(d.deptNo, 3)) ||
        !check.key(record, QStringLiteral("物料代號"), d.vurNo))
      return false;
  }
  return true;
}

QByteArray HeaderRecord(const QStringList& parties, const QDateTime& now) {
  return "1" + PadRightB(parties[0], 8) + PadRightB(parties[1], 8) +
         now.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + QByteArray(58, ' ');
}

QByteArray DetailRecord(const Detail& d, int seq, const QString& day) {
  return PadLeftB(vb::Replace(d.sinNo, QStringLiteral("-"), QString()), 16) + PadZeroB(seq, 4) +
         PadZeroB(vb::Left(d.deptNo, 3), 6) + PadRightB(vb::Format(d.fileDate, QStringLiteral("YYYYMMDD")), 8) +
         PadRightB(day, 8) + PadRightB(d.vurNo, 8) + PadLeftB(d.minBuy, 5) + PadLeftB(d.qty.whole, 6) +
         PadLeftB(d.qty.whole, 5) + PadLeftB(d.qty.fraction, 2) + PadLeftB(d.price.whole, 8) +
         PadLeftB(d.price.fraction, 2) + PadLeftB(d.price.whole, 8) + PadLeftB(d.price.fraction, 2) + " ";
}

QByteArray TrailerRecord(int count) { return "2" + PadZeroB(count, 7) + QByteArray(81, ' '); }

void ShowBox(const QString& text) {
  DefaultInstance<frmSure>().SHOWMSG(text, QStringLiteral("訊息視窗"), QStringLiteral("N"), nullptr,
                                     QStringLiteral("確定"), QStringLiteral("取消"), false);
}

}  // namespace

void fmBVR640::cmdExportQRV_Click() {
  // Export2File traps and reports everything itself.
  Export2File();
}

void fmBVR640::Export2File() {
  EndOfExport end(elaMsg);
  vb::Err().Clear();
  if (!G.gConn) {
    vb::Err().Raise(db::adErrInvalidConnection, QStringLiteral("沒有資料庫連線"));
    return ErrReport(kProc);
  }
  auto supp = G.gConn->Execute(QStringLiteral("Select suppno, suppname From Supp Order By suppno"));
  if (!supp) return ErrReport(kProc);
  if (supp->EOF()) return;
  frmPickF2& picker = DefaultInstance<frmPickF2>();
  if (!picker.PickRST(supp, QStringLiteral("代碼"), QStringLiteral("廠商名稱"))) return;
  supp->Close();
  const QString suppNo = picker.PickCode;

  frmFgDate& calendar = DefaultInstance<frmFgDate>();
  if (!calendar.PickDate()) return;
  // Read through the calendar, so an ROC day names the right year.
  const QString stored = DBDateSave(calendar.DATEPICKED);
  const QDate picked = vb::DateValue(stored);
  if (!picked.isValid()) {
    vb::Err().Raise(13, QStringLiteral("日期無法讀取: ") + calendar.DATEPICKED);
    return ErrReport(kProc);
  }
  const QString day = picked.toString(QStringLiteral("yyyyMMdd"));

  // Cancel ends the command: nothing is written, not even under the proposed name.
  const QString sep = QString::fromLatin1(PATHSEP);
  FileDialogRequest request;
  request.initDir = sys::AppPath() + sep + QStringLiteral("..") + sep + QStringLiteral("DAT");
  request.fileName = QStringLiteral("QRV_QRV.") + day + QStringLiteral(".TXT");
  request.filter = QStringLiteral("叫貨採購單(QRV*.txt)|QRV*.txt|所有檔案(*)|*.*");
  const QString path = prompter().GetSaveFileName(request);
  if (path.isEmpty()) return;
  WriteLog(QStringLiteral("FileName=") + path);
  if (FileExists(path) &&
      !DefaultInstance<frmSure>().SHOWMSG(QStringLiteral("檔案已存在, 是否要重轉?(") + path + QStringLiteral(")\r\n"),
                                          QStringLiteral("訊息視窗"), QStringLiteral("Y"), nullptr,
                                          QStringLiteral("確定"), QStringLiteral("取消"), false))
    return;

  Screen.MousePointer = vbHourglass;
  const QDateTime now = vb::Now();
  vb::Err().Clear();
  auto rs = G.gConn->Execute(
      QStringLiteral("Select SIN.SinNo, SIN.ItemNo, SIN.DeptNo, SIN.FileDate, SIN.VURNo, SIN.InQty, SIN.InPrice, "
                     "VUR.MinBuy From SIN Left Outer Join VUR On SIN.VURNo = VUR.VURNo Where SIN.SINDate = ") +
      QuotDate(stored) + QStringLiteral(" And SIN.SuppNo = ") + QuotStr(suppNo) +
      QStringLiteral(" Order By SIN.SinNo, SIN.ItemNo"));
  if (!rs) return ErrReport(kProc);

  // Every line is read and checked before anything is written.
  std::vector<Detail> details;
  for (; !rs->EOF(); rs->MoveNext()) {
    Decimal qty, price;
    if (!ReadNumber(*rs, "InQty", qty)) return ErrReport(kProc);
    if (qty.isZero()) continue;
    if (!ReadNumber(*rs, "InPrice", price)) return ErrReport(kProc);
    const QString minBuy = FieldText(*rs, "MinBuy");
    Detail d{FieldText(*rs, "SinNo"),
             FieldText(*rs, "ItemNo"),
             FieldText(*rs, "DeptNo"),
             rs->Fields(QStringLiteral("FileDate")).Value(),
             FieldText(*rs, "VURNo"),
             vb::Val(minBuy) == 0 ? QStringLiteral("1") : vb::CStr(vb::Val(minBuy)),
             SplitNumber(qty),
             SplitNumber(price)};
    if (!Fits(d, qty, price, int(details.size()) + 1)) {
      Screen.MousePointer = vbDefault;
      return ShowBox(QStringLiteral("數值超出欄位長度,進貨單號:") + d.sinNo + QStringLiteral(" ,序號:") + d.itemNo);
    }
    details.push_back(d);
  }

  const QStringList parties = PartyCodes();
  ansi::ExportCheck check;
  if (!Encodable(check, parties, details)) {
    Screen.MousePointer = vbDefault;
    return ReportCodePageRefusal(check, path);
  }
  QList<QByteArray> records;
  records.reserve(int(details.size()) + 2);
  records << HeaderRecord(parties, now);
  for (size_t i = 0; i < details.size(); ++i) records << DetailRecord(details[i], int(i) + 1, day);
  records << TrailerRecord(int(details.size()));
  if (!WriteExportFile(path, records)) return ErrReport(kProc);
  Screen.MousePointer = vbDefault;
  ShowBox(QStringLiteral("轉出筆數:") + QString::number(details.size()));
}
