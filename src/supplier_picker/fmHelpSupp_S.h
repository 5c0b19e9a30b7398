#pragma once
// fmHelpSupp_S, the supplier item picker: lists what a supplier delivered
// before (ShowSelect), the combination items (ShowSelectSet) or the
// supplier's current quotations (ShowSelectPO). In single select one row is
// picked and handed back in PICKF1..PICKF9, MinBuy and InTax; in multi select
// the user types quantities into the list and the confirm writes the lines
// into the caller's item grid itself. One instance (DefaultInstance), only
// hidden after use; its close box unloads it.
//
//   bool multi = true;
//   DefaultInstance<fmHelpSupp_S>().ShowSelect(fgItem, dept, supp, date, "N", multi);
//
// Every opening call returns true when the window was shown and then left by
// a pick or a confirm, false when there was nothing to list, an error
// occurred (reported under "ShowSelect") or the user cancelled.

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "platform/decimal.h"
#include "platform/forms.h"
#include "platform/grid_widget.h"

struct QuantityEntry;  // supplier_picker/picker_rules.h

class fmHelpSupp_S : public Form {
 public:
  fmHelpSupp_S();

  Panel vsElastic1{this, "vsElastic1"};
  FlexGridControl fgCode{vsElastic1, "fgCode"};
  // The button bar, shown in multi select only.
  Panel vsElastic2{this, "vsElastic2"};
  CommandButton cmdSelect{vsElastic2, "cmdSelect"};
  CommandButton cmdSelectSet{vsElastic2, "cmdSelectSet"};
  CommandButton cmdCancel{vsElastic2, "cmdCancel"};

  // The history mode: the supplier's purchase history, a row per purchase of
  // a material on file and not stopped. pvFixedPrice "Y" closes the rows of
  // materials that have a quotation on the receiving date pvSInDate.
  bool ShowSelect(FlexGrid& pFG, const QString& pvDeptNo, const QString& pvSuppNo, const QString& pvSInDate,
                  const QString& pvFixedPrice, bool pbMutiSelect);
  // The combination items, whatever the supplier; items not on file (or
  // stopped) are listed closed as "未建檔". pvFixedPrice "Y" closes the items
  // that have a quotation on the day.
  bool ShowSelectSet(FlexGrid& pFG, const QString& pvDeptNo, const QString& pvSuppNo, const QString& pvSInDate,
                     const QString& pvFixedPrice, bool pbMutiSelect);
  // The materials the supplier quotes as best buy for the company pvDeptNo on
  // the day, each once at its newest quotation, with a red hint where another
  // supplier quotes lower. The lines written carry the fixed-price mark.
  bool ShowSelectPO(FlexGrid& pFG, const QString& pvDeptNo, const QString& pvSuppNo, const QString& pvSInDate,
                    bool pbMutiSelect);
  // Appends a line of material pvVURNo to the open call's grid: a component
  // of a combination item (pbS2Item) at price 0 and marked "組合品項". False,
  // no line left behind, when the material is not on file.
  bool NewItem(const QString& pvVURNo, bool pbS2Item);

  // The open call's fixed-price flag: the lines written carry Fixed "Y".
  QString fvFixedPrice;
  // The picked row: code, name, unit, the list's price, conversion unit,
  // category, conversion quantity, supplier item number, flag (upper-cased).
  QString PICKF1, PICKF2, PICKF3, PICKF4, PICKF5, PICKF6, PICKF7, PICKF8, PICKF9;
  QString InTax;
  Decimal MinBuy;
  QString mvFixedPrice;  // declared with the results; nothing sets or reads it

  // Handlers.
  void fgCode_BeforeEdit(int Row, int Col, bool& Cancel);
  void fgCode_KeyPress(int& KeyAscii);
  void fgCode_ValidateEdit(int Row, int Col, bool& Cancel);
  void fgCode_Click();
  void fgCode_KeyDown(int& KeyCode, int Shift);
  void cmdSelect_Click();
  void cmdSelectSet_Click();
  void cmdCancel_Click();
  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 protected:
  void Design() override;

 private:
  enum class Mode { History, Combination, Quotation };

  // What the picker hands back of a material (VUR), by its code.
  struct Material {
    QString vurNo, name, unit, uUnit, lType, uQty, vurNo_S, flag, inTax, dscp, buyPrice;
    Decimal minBuy;
  };
  using Materials = QHash<QString, Material>;

  // A work parameter of the picker: "N" when missing or empty, upper-cased.
  static QString FlagParam(const char* id);
  // The set-up the modes share: buttons, state, results, placement, list.
  void BeginMode(Mode mode, FlexGrid& pFG, const QString& fixedPrice, bool multiSelect);
  // The tail the modes share: the selection and edit modes, the current
  // cell, the widths, the modal show. True unless cancelled.
  bool ShowList();

  // Fills the results from row of the list and, with hide, ends the show.
  // False, the window left open, when the row is the heading or its
  // material is no longer on file.
  bool ReturnData(int row, bool hide);
  // The materials of codes, read in one statement; none after a failure
  // (vb::Err() set).
  static std::optional<Materials> ReadMaterials(const QStringList& codes);
  static const Material* FindMaterial(const Materials& found, const QString& code);
  // The material of code alone: false after a failure (reported as
  // procName); m is none when the material is not on file.
  static bool ReadMaterial(const QString& code, const QString& procName, std::optional<Material>& m);
  void TakeResults(int row, const Material& m);
  // The caller's blank last line goes before lines are appended; a stored
  // line without a code stays for the save to deal with.
  void RemoveBlankLastLine();
  // A line for the results (and m's description) appended to the caller's
  // grid with quantity qty at the list's price (0 on slip type "Z"); false,
  // nothing written, when its amount cannot be held.
  bool AppendPickedLine(const Decimal& qty, const Material& m);

  // NewItem with the material already read.
  void AppendItemLine(const QString& vurNo, const Material& m, bool component);
  // Adds qty to the quantity of the caller's line row and prices it again.
  void SetItemQty(int row, const Decimal& qty);
  // The first line of the caller's grid, deleted ones passed over, holding
  // code (and, for a component line, marked "組合品項"); -1 for none.
  int FindLine(const QString& code, bool component) const;
  // The cheaper-supplier hints of the quotation list; false after a failure.
  bool MarkCheaperSuppliers(const QString& pvSuppNo, const QString& conditions);

  // The quantity keyed on the touch keypad into column 4 of the current row.
  void TouchQuantityEntry();
  bool RowClosed(int row) const;
  // Shows an entry's refusal: an error box, or the quantity box. False
  // when the entry was refused.
  static bool Accepted(const QuantityEntry& entry);

  QString mvPOSMode;
  bool mbMutiSelect = false;
  FlexGrid* mFG = nullptr;
  bool mbCancelled = false;
  Mode mvMode = Mode::History;
};
