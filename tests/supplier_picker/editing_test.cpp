// Quantities entered into the supplier item picker: which cells open, the
// one check a typed quantity, packs and the touch keypad all go through
// (numbers, maximum, minimum, multiples on the decimal value), the price
// cell, and the keys that move through the list.
#include "picker_testing.h"

namespace {

class PickerEditing : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    history({.code = "E1", .minBuy = "12", .dUnit = "箱", .purQtyE = "20"}, "10");
    history({.code = "E2", .minBuy = "0.1"}, "10");
    history({.code = "E3", .minBuy = "5"}, "10");
    history({.code = "E4", .minBuy = "12", .dUnit = "箱", .purQtyE = "50"}, "10");
    history({.code = "E5", .minBuy = "0.05"}, "10");
    history({.code = "E6"}, "10");  // no minimum, no order unit
    history({.code = "E7", .purQtyE = "20"}, "10");  // a maximum alone
  }
  // The picker on the history of S01; act runs inside its show, then it is left.
  void openPicker(ModalDriver& driver, const std::function<void()>& act, bool multi = true,
                  const QString& fixedPrice = "N") {
    fmBVR640& w = editing();
    driver.OnForm("fmHelpSupp_S", [act](Form&) {
      act();
      keys::Key(Qt::Key_Escape);
    });
    picker().ShowSelect(w.fgItem, "A01001", "S01", "2024/02/15", fixedPrice, multi);
  }
};
BVR_ENGINES(PickerEditing);

struct Entry {
  const char* code;
  int col;
  const char* text;
  const char* qtyAfter;  // column 4 afterwards
  const char* box;       // the quantity box, "" for none
  const char* error;     // the error box, "" for none
};

TEST_P(PickerEditing, TypedQuantitiesAndPacksAreCheckedAsDecimals) {
  const Entry entries[] = {
      {"E1", 4, "25", "", "不得大於最大訂購量:20", ""},
      {"E1", 4, "6", "", "低於最小訂貨量:12", ""},
      {"E1", 4, "18", "", "必需為最小訂貨量的倍數:12", ""},
      {"E1", 4, "-12", "", "低於最小訂貨量:12", ""},  // a return is below the minimum too
      {"E1", 4, "abc", "", "", "數量一定要是數字"},
      {"E1", 4, "12", "12", "", ""},
      {"E1", 4, "", "", "", ""},  // emptied
      {"E7", 4, "20", "20", "", ""},
      {"E7", 4, "21", "", "不得大於最大訂購量:20", ""},
      {"E2", 4, "0.3", "0.3", "", ""},
      {"E3", 4, "12.5", "", "必需為最小訂貨量的倍數:5", ""},
      {"E5", 4, "0.15", "0.15", "", ""},
      {"E5", 4, "0.17", "", "必需為最小訂貨量的倍數:0.05", ""},
      {"E6", 4, "-3", "-3", "", ""},  // no minimum: a return passes
      {"E4", 5, "3", "36", "", ""},
      {"E1", 5, "3", "", "不得大於最大訂購量:20", ""},  // 36 is above the maximum
      {"E4", 5, "1.5", "", "必需為最小訂貨量的倍數:12", ""},
      {"E4", 5, "x", "", "", "數量一定要是數字"},
      {"E4", 5, "0", "", "", ""},  // no packs: nothing changes
  };
  ModalDriver driver;
  openPicker(driver, [&] {
    for (const Entry& e : entries) {
      SCOPED_TRACE(
          QStringLiteral("%1 col %2 \"%3\"").arg(e.code).arg(e.col).arg(QString::fromUtf8(e.text)).toStdString());
      prompts.clear();
      QStringList boxes;
      if (*e.box) quantityBox(driver, boxes);
      const int r = rowOf(QString::fromLatin1(e.code));
      picker().fgCode.TextMatrix(r, 4) = "";
      const bool taken = edit(r, e.col, QString::fromUtf8(e.text));
      EXPECT_EQ(taken, !*e.box && !*e.error);
      EXPECT_EQ(picker().fgCode.TextMatrix(r, 4), QString::fromUtf8(e.qtyAfter));
      EXPECT_EQ(boxes, *e.box ? QStringList{QString::fromUtf8(e.box)} : QStringList());
      EXPECT_EQ(errorBoxes(), *e.error ? QStringList{QString::fromUtf8(e.error)} : QStringList());
      if (*e.error) {
        EXPECT_EQ(prompts.boxes()[0].buttons, vbCritical);
      }
    }
  });
}

TEST_P(PickerEditing, WhichCellsOpen) {
  quotation("S01", "E6", "A01", "2024/01/01", "2024/12/31", "9");  // closes E6 under fixed prices
  ModalDriver driver;
  openPicker(driver, [&] {
    const int r = rowOf("E1");
    for (int c : {0, 1, 2, 7, 8, 9, 10, 11, 12}) EXPECT_FALSE(edit(r, c, "1")) << c;
    EXPECT_TRUE(edit(r, 6, "任意"));
    // The price: a number, and the cell turns red whether it is taken or not.
    prompts.clear();
    EXPECT_FALSE(edit(r, 3, "abc"));
    EXPECT_EQ(errorBoxes(), QStringList({"數量一定要是數字"}));
    EXPECT_EQ(colour(flexcpForeColor, r, 3), 255);
    EXPECT_TRUE(edit(r, 3, "12.5"));
    EXPECT_EQ(picker().fgCode.TextMatrix(r, 3), "12.5");
    // Packs need an order unit and a minimum.
    QStringList boxes;
    quantityBox(driver, boxes);
    EXPECT_FALSE(edit(rowOf("E6"), 5, "1"));
    EXPECT_EQ(boxes, QStringList({"未設定最小進貨量或叫貨單位"}));
  });

  // Fixed prices: the price stays, and a quoted material takes nothing at all.
  openPicker(
      driver,
      [&] {
        EXPECT_FALSE(edit(rowOf("E1"), 3, "1"));
        EXPECT_TRUE(edit(rowOf("E1"), 4, "12"));
        const int closed = rowOf("E6");
        ASSERT_EQ(vb::Text(picker().fgCode.RowData(closed)), "NoInput");
        for (int c = 3; c <= 6; ++c) EXPECT_FALSE(edit(closed, c, "1")) << c;
      },
      true, "Y");
}

TEST_P(PickerEditing, TheTouchKeypadTakesTheSameChecks) {
  setParam("POSMode", "y");
  quotation("S01", "E6", "", "2024/01/01", "2024/12/31", "9");
  struct Keyed {
    const char* code;
    const char* keys;
    const char* qtyAfter;
    const char* box;
    const char* error;
  } cases[] = {
      {"E1", "25", "", "不得大於最大訂購量:20", ""},
      {"E1", "6", "", "低於最小訂貨量:12", ""},
      {"E1", "18", "", "必需為最小訂貨量的倍數:12", ""},
      {"E1", "1..2", "", "", "數量一定要是數字"},
      {"E1", "12", "12", "", ""},
      {"E1", "", "", "", ""},
      {"E7", "20", "20", "", ""},
      {"E7", "21", "", "不得大於最大訂購量:20", ""},
      {"E2", "0.3", "0.3", "", ""},
      {"E3", "12.5", "", "必需為最小訂貨量的倍數:5", ""},
      {"E5", "0.15", "0.15", "", ""},
  };
  ModalDriver driver;
  openPicker(
      driver,
      [&] {
        for (const Keyed& k : cases) {
          SCOPED_TRACE(QStringLiteral("%1 \"%2\"").arg(k.code, k.keys).toStdString());
          prompts.clear();
          const int r = rowOf(QString::fromLatin1(k.code));
          picker().fgCode.TextMatrix(r, 4) = "7";
          QStringList boxes;
          keypad(driver, QString::fromLatin1(k.keys));
          if (*k.box) quantityBox(driver, boxes);
          ClickCell(picker().fgCode, r, 4);
          EXPECT_EQ(picker().fgCode.TextMatrix(r, 4), *k.box || *k.error ? QString("7") : QString(k.qtyAfter));
          EXPECT_EQ(boxes, *k.box ? QStringList{QString::fromUtf8(k.box)} : QStringList());
          EXPECT_EQ(errorBoxes(), *k.error ? QStringList{QString::fromUtf8(k.error)} : QStringList());
        }
        // Left without confirming, the cell stays; a closed row opens no keypad.
        const int r = rowOf("E1");
        picker().fgCode.TextMatrix(r, 4) = "7";
        keypad(driver, "12", false);
        ClickCell(picker().fgCode, r, 4);
        EXPECT_EQ(picker().fgCode.TextMatrix(r, 4), "7");
        ClickCell(picker().fgCode, rowOf("E6"), 4);
        ClickCell(picker().fgCode, r, 3);  // only the quantity column
      },
      true, "Y");
  EXPECT_EQ(driver.Opened().count("frmNumKey"), int(std::size(cases)) + 1);
}

TEST_P(PickerEditing, EnterAndSpaceMoveOnToTheNextQuantity) {
  ModalDriver driver;
  openPicker(driver, [&] {
    FlexGrid& g = picker().fgCode;
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 4);
    keys::Type("12\n");
    EXPECT_EQ(g.TextMatrix(1, 4), "12");
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 4);
    g.Col = 3;
    keys::Key(Qt::Key_Return);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 4);
    g.Col = 3;
    keys::Key(Qt::Key_Space);
    EXPECT_EQ(g.Col(), 4);
    EXPECT_FALSE(g.editing());
    g.Row = g.Rows() - 1;
    keys::Key(Qt::Key_Return);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 4);
    // Elsewhere the keys do not move.
    g.Col = 6;
    keys::Key(Qt::Key_Return);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 6);
    g.cancelEdit();
    EXPECT_TRUE(Shown(picker()));
  });
}

}  // namespace
