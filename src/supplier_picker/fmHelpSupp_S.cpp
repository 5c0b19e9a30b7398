// The supplier item picker's window: its layout and load, the set-up and the
// tail its modes share, and the results of a pick.
#include "supplier_picker/fmHelpSupp_S.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/startup.h"
#include "foundation/window_helpers.h"
#include "platform/err.h"
#include "platform/prompter.h"
#include "platform/vb.h"
#include "supplier_picker/picker_rules.h"

namespace {

// The bar's height splits the window: 7740 - 765 = 6975 is both the top of the button bar and the
// height of the panel above it. The list starts at 180 and ends at 6855, inside that panel.
constexpr double kWidth = 14265;
constexpr double kHeight = 7740;
constexpr double kBarHeight = 765;

}  // namespace

fmHelpSupp_S::fmHelpSupp_S() : Form("fmHelpSupp_S") {
  BVR_ON(fgCode, BeforeEdit);
  BVR_ON(fgCode, KeyPress);
  BVR_ON(fgCode, ValidateEdit);
  BVR_ON(fgCode, Click);
  BVR_ON(fgCode, KeyDown);
  BVR_ON(cmdSelect, Click);
  BVR_ON(cmdSelectSet, Click);
  BVR_ON(cmdCancel, Click);
}

void fmHelpSupp_S::Design() {
  BorderStyle = vbFixedDialog;
  MinButton = false;
  MaxButton = false;
  ShowInTaskbar = false;
  FontName = "新細明體";
  FontSize = 12;
  Move(0, 0, kWidth, kHeight);
  vsElastic2.Move(0, kHeight - kBarHeight, kWidth, kBarHeight);
  vsElastic2.Align = 2;
  vsElastic1.Move(0, 0, kWidth, kHeight - kBarHeight);
  vsElastic1.Align = 5;
  fgCode.Move(330, 180, 13650, 6675);
  const std::pair<CommandButton*, double> buttons[] = {{&cmdSelect, 540}, {&cmdSelectSet, 2490}, {&cmdCancel, 6210}};
  for (const auto& [b, left] : buttons) b->Move(left, 90, 1845, 585);
  cmdSelect.Caption = QStringLiteral("確定");
  cmdSelectSet.Caption = QStringLiteral("確定");
  cmdCancel.Caption = QStringLiteral("取消");
}

void fmHelpSupp_S::Form_Load() {
  mvPOSMode = FlagParam("POSMode");
  Caption = QStringLiteral("代碼輸入輔助視窗");
  fgCode.FixedCols = 0;
  // The headings stand in the order of the pickcol columns, by which the lists fill their cells;
  // moving a column in one place alone puts values under the wrong heading.
  fgCode.FormatString =
      QStringLiteral("物料代號|物料名稱|單位|進價|數量|大單位|採購日期||備註|最小進貨量|稅別|叫貨單位|最大訂購量");
  fgCode.Rows = 1;
  fgCode.FixedRows = 1;
  // Lets Form_KeyDown see Escape while the list or a button has the focus.
  KeyPreview = true;
}

void fmHelpSupp_S::Form_Activate() {
  // The list has the keys from the start.
  if (fgCode.CanTakeFocusNow() && !fgCode.SetFocus()) vb::Err().Clear();
}

// ---- The set-up and the tail of every mode ---------------------------------------

void fmHelpSupp_S::BeginMode(Mode mode, FlexGrid& pFG, const QString& fixedPrice, bool multiSelect) {
  mvMode = mode;
  cmdSelect.Visible = mode != Mode::Combination;
  cmdSelectSet.Visible = mode == Mode::Combination;
  fvFixedPrice = fixedPrice;
  // The instance is reused, so a cancel from the last call has to be forgotten here, or ShowList
  // would report this one as cancelled too.
  mbCancelled = false;
  mbMutiSelect = multiSelect;
  // The caller's grid is borrowed, not owned. The confirm writes its lines through this pointer,
  // so the grid must outlive the show.
  mFG = &pFG;
  PICKF1.clear();
  // Loading comes before the list is touched: Form_Load sets the fixed heading row to which the
  // rows of an earlier call are cut back below.
  Load();
  if (mode == Mode::Quotation)
    CenterForm(*this);
  else
    FormBottomRight(*this);
  fgCode.Rows = fgCode.FixedRows();
  fgCode.Cols = pickcol::Count;
}

bool fmHelpSupp_S::ShowList() {
  vsElastic2.Visible = mbMutiSelect;
  fgCode.SelectionMode = mbMutiSelect ? flexSelectionFree : flexSelectionByRow;
  fgCode.ColHidden(pickcol::Qty) = !mbMutiSelect;
  fgCode.ColHidden(pickcol::Packs) = !mbMutiSelect;
  fgCode.Editable = mbMutiSelect ? flexEDKbdMouse : flexEDNone;
  // Row 0 is the heading, so no item is current at first and Enter in single select picks nothing,
  // as ReturnData refuses that row. The history mode moves on to row 1, which exists because an
  // empty list returns before ShowList.
  fgCode.Row = 0;
  if (mvMode == Mode::History) {
    fgCode.Row = 1;
    fgCode.Col = pickcol::Qty;
  }
  fgCode.AutoSize(0, pickcol::Count - 1);
  // Blocks until the window is hidden or unloaded; the cancel paths have set mbCancelled by then.
  Show(vbModal);
  return !mbCancelled;
}

// ---- Results -----------------------------------------------------------------------

QString fmHelpSupp_S::FlagParam(const char* id) {
  QString value;
  if (!getParamValue(QString::fromLatin1(id), value)) value = QStringLiteral("N");
  return vb::UCase(value);
}

// The trimmed code is looked up exactly first, then by a scan without regard to case, so "ab1 "
// finds the key "AB1". The pointer leads into found and is good only while that hash lives
// unchanged.
const fmHelpSupp_S::Material* fmHelpSupp_S::FindMaterial(const Materials& found, const QString& code) {
  const QString key = vb::Trim(code);
  auto it = found.constFind(key);
  if (it != found.constEnd()) return &*it;
  // A database that compares codes without regard to case found it so.
  for (auto i = found.constBegin(); i != found.constEnd(); ++i)
    if (i.key().compare(key, Qt::CaseInsensitive) == 0) return &*i;
  return nullptr;
}

// Code and price come from the list as the user saw or changed them, the rest from the material
// just read.
void fmHelpSupp_S::TakeResults(int row, const Material& m) {
  PICKF1 = fgCode.TextMatrix(row, pickcol::Code);
  PICKF2 = m.name;
  PICKF3 = m.unit;
  PICKF4 = fgCode.TextMatrix(row, pickcol::Price);
  PICKF5 = m.uUnit;
  PICKF6 = m.lType;
  PICKF7 = m.uQty;
  PICKF8 = m.vurNo_S;
  PICKF9 = vb::UCase(m.flag);
  InTax = m.inTax;
  MinBuy = m.minBuy;
}

bool fmHelpSupp_S::ReadMaterial(const QString& code, const QString& procName, std::optional<Material>& m) {
  m.reset();
  vb::Err().Clear();
  const auto found = ReadMaterials({code});
  if (!found) {
    ErrReport(procName);
    return false;
  }
  // Copied, because the pointer leads into found, which ends with this call.
  if (const Material* f = FindMaterial(*found, code)) m = *f;
  return true;
}

bool fmHelpSupp_S::ReturnData(int row, bool hide) {
  if (row < 1 || row >= fgCode.Rows()) return false;
  std::optional<Material> m;
  if (!ReadMaterial(fgCode.TextMatrix(row, pickcol::Code), QStringLiteral("fmHelpSupp_S_ReturnData"), m)) return false;
  if (!m) {
    // Nothing of another material is handed back under this code.
    G.gvMsg = QStringLiteral("物料檔內無此物料");
    MsgBox(G.gvMsg, vbOKOnly + vbCritical);
    return false;
  }
  TakeResults(row, *m);
  // Hiding ends the modal show; mbCancelled is still false, so ShowList returns true.
  if (hide) Hide();
  return true;
}
