// Catties and taels, kilograms and pack quantities: the arithmetic as tables
// of cases, and the two weight windows driven by keys.
#include "entry/entry_testing.h"
#include "entry/frmKiloInput.h"
#include "foundation/window_helpers.h"
#include "platform/vb.h"

using keys::Key;
using keys::Type;

namespace {

Decimal D(const char* text) { return text[0] ? Decimal::fromText(text) : Decimal(0); }

TEST(WeightArithmetic, CattiesAndTaelsInTheLineUnit) {
  struct Case {
    const char* unit;
    const char* catties;
    const char* taels;
    const char* expected;
  } cases[] = {
      {"斤", "2", "8", "2.5"},       {"兩", "2", "8", "40"},     {"斤", "0", "4", "0.25"},
      {"斤", "0", "1", "0.0625"},    {"斤", "0.1", "0.2", "0.1125"}, {"兩", "0.5", "0.5", "8.5"},
      {"斤 ", "1", "0", "16"},       {"", "1", "1", "17"},      {"公斤", "1", "0", "16"},
      {"斤", "", "", "0"},           {"斤", "-1", "0", "-1"},   {"兩", "-1", "-8", "-24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + c.catties + " " + c.taels);
    const Decimal got = WeightInUnit(D(c.catties), D(c.taels), QString::fromUtf8(c.unit));
    EXPECT_EQ(got.toString(), QString::fromLatin1(c.expected));
  }
}

TEST(WeightArithmetic, Kilograms) {
  struct Case {
    const char* catties;
    const char* taels;
    const char* expected;
  } cases[] = {{"1", "0", "0.6"}, {"0", "8", "0.3"}, {"1", "8", "0.9"}, {"0", "1", "0.0375"}, {"10", "0", "6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.catties) + " " + c.taels);
    EXPECT_EQ(WeightInKilograms(D(c.catties), D(c.taels)).toString(), QString::fromLatin1(c.expected));
  }
}

TEST(WeightArithmetic, WhatAWeightBoxAccepts) {
  for (const char* ok : {"", "   ", "0", "12", " 12 ", "-0.5", "+2", ".5", "3.", "007"})
    EXPECT_TRUE(IsWeightText(QString::fromUtf8(ok))) << ok;
  for (const char* bad : {"12a", "a", "1.2.3", ".", "-", "1,000", "1E3", "1 2", "(5)", "&H10", "４", "1-"})
    EXPECT_FALSE(IsWeightText(QString::fromUtf8(bad))) << bad;
  // More digits than an exact number holds is refused too, not turned into 0.
  EXPECT_FALSE(IsWeightText(QString(45, u'9')));
}

TEST(WeightArithmetic, PacksOfTheMinimumOrder) {
  struct Case {
    const char* minBuy;
    const char* entered;
    PackEntry entry;
    const char* qty;
  } cases[] = {
      {"12", "3", PackEntry::Quantity, "36"},     {"12", "1.5", PackEntry::Quantity, "18"},
      {"12", "007", PackEntry::Quantity, "84"},   {"0.5", "3", PackEntry::Quantity, "1.5"},
      {"12", "", PackEntry::Nothing, "0"},        {"12", "0", PackEntry::Nothing, "0"},
      {"12", "00", PackEntry::Nothing, "0"},      {"12", "-2", PackEntry::Nothing, "0"},
      {"12", "1.2.3", PackEntry::Malformed, "0"}, {"12", ".", PackEntry::Malformed, "0"},
      {"12", "00..", PackEntry::Malformed, "0"},  {"12", "..5", PackEntry::Malformed, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.minBuy) + " x " + c.entered);
    Decimal qty = Decimal(99);
    EXPECT_EQ(PackQuantity(D(c.minBuy), QString::fromLatin1(c.entered), qty), c.entry);
    EXPECT_EQ(qty.toString(), QString::fromLatin1(c.qty));
  }
}

class WeightWindows : public WorkstationTest {
 protected:
  FreshWindows windows;
  ModalDriver driver;

  static void ExpectBottomRight(Form& f) {
    EXPECT_DOUBLE_EQ(f.Left, Screen.Width() - f.Width());
    EXPECT_DOUBLE_EQ(f.Top, Screen.Height() - f.Height() - kScreenBottomAllowance);
  }
};

TEST_F(WeightWindows, KeyedCattiesAndTaelsComeBackInTheUnit) {
  auto& frm = DefaultInstance<frmKiloInput>();
  struct Case {
    QString unit, keys;
    double expected;
  } cases[] = {
      {"斤", "2\n8\n\n", 2.5},  // Enter moves on; Enter on 確定 confirms
      {"兩", "2\n8\n\n", 40},
      {"斤", "\n4\n\n", 0.25},  // the catty box keeps its 0
      {"兩", "-1\n\n\n", -16},   // the 0 shown is selected, so typing replaces it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit.toStdString() + " " + c.keys.toStdString());
    driver.OnForm("frmKiloInput", [&](Form&) {
      // Every opening starts from 0 and 0, in the catty box.
      EXPECT_EQ(frm.txtKilogram.Text(), "0");
      EXPECT_EQ(frm.txtKilo.Text(), "0");
      EXPECT_EQ(frm.ActiveControl(), &frm.txtKilogram);
      Type(c.keys);
    });
    EXPECT_TRUE(frm.ShowForm(c.unit));
    EXPECT_EQ(frm.gvQty.toDouble(), c.expected);
    ExpectBottomRight(frm);
  }
}

TEST_F(WeightWindows, CancelAndTheCloseBoxKeepTheLastQuantity) {
  auto& frm = DefaultInstance<frmKiloInput>();
  EXPECT_TRUE(vb::IsEmpty(frm.gvQty));  // nothing confirmed yet in this run
  driver.OnForm("frmKiloInput", [&](Form&) { Type("3\n\n\n"); });
  ASSERT_TRUE(frm.ShowForm("斤"));
  EXPECT_EQ(frm.gvQty.toDouble(), 3.0);

  // The next lines: typed, then 取消 by its key or by Esc, also over a
  // text that is no number.
  for (const auto& [typed, key, mods] : {std::tuple{"5", Qt::Key_C, Qt::AltModifier},
                                         std::tuple{"5\n6", Qt::Key_Escape, Qt::NoModifier},
                                         std::tuple{"12a", Qt::Key_Escape, Qt::NoModifier}}) {
    SCOPED_TRACE(typed);
    driver.OnForm("frmKiloInput", [&](Form&) {
      Type(typed);
      Key(key, mods);
    });
    EXPECT_FALSE(frm.ShowForm("斤"));
    EXPECT_EQ(frm.gvQty.toDouble(), 3.0);
    ExpectBottomRight(frm);
  }

  // The close box hides the window like 取消; it stays loaded.
  driver.OnForm("frmKiloInput", [&](Form& f) {
    Type("7");
    f.window()->close();
  });
  EXPECT_FALSE(frm.ShowForm("斤"));
  EXPECT_EQ(frm.gvQty.toDouble(), 3.0);
  EXPECT_TRUE(frm.IsLoaded());
}

TEST_F(WeightWindows, ATextThatIsNoNumberKeepsTheWindowOpen) {
  auto& frm = DefaultInstance<frmKiloInput>();
  driver.OnForm("frmKiloInput", [&](Form& f) {
    Type("12a");
    Key(Qt::Key_O, Qt::AltModifier);  // 確定 checks the box first and does not run
    EXPECT_TRUE(f.window()->isVisible());
    EXPECT_EQ(frm.elaMsg.Caption(), "只能輸入數字");
    EXPECT_EQ(G.gvMsg, "只能輸入數字");
    EXPECT_EQ(frm.ActiveControl(), &frm.txtKilogram);
    EXPECT_EQ(frm.txtKilogram.SelText(), "12a");
    // Leaving by Enter is refused the same way.
    Type("x\n");
    EXPECT_EQ(frm.ActiveControl(), &frm.txtKilogram);
    // Typed over the selection, the box passes.
    Type("1\n\n\n");
  });
  EXPECT_TRUE(frm.ShowForm("兩"));
  EXPECT_EQ(frm.gvQty.toDouble(), 16.0);
  EXPECT_EQ(prompts.beeps(), 4);  // two for each refusal
}

TEST_F(WeightWindows, BlankBoxesCountZero) {
  auto& frm = DefaultInstance<frmKiloInput>();
  driver.OnForm("frmKiloInput", [&](Form&) {
    Key(Qt::Key_Backspace);  // the selected 0 goes
    Key(Qt::Key_Return);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_O, Qt::AltModifier);
  });
  EXPECT_TRUE(frm.ShowForm("斤"));
  EXPECT_EQ(frm.txtKilogram.Text(), "");
  EXPECT_EQ(frm.gvQty.toDouble(), 0.0);
}

TEST_F(WeightWindows, ConverterShowsKilogramsAndStaysOpen) {
  auto& frm = DefaultInstance<frmKiloInputT>();
  driver.OnForm("frmKiloInputT", [&](Form& f) {
    // The first opening is at the design position.
    EXPECT_DOUBLE_EQ(f.Left, 9570);
    EXPECT_DOUBLE_EQ(f.Top, 4650);
    EXPECT_EQ(frm.Caption(), "台制單位轉換公制");
    struct Step {
      QString keys, shown;
    } steps[] = {{"1\n\n", "0.6公斤"}, {"0\n8\n", "0.3公斤"}, {"1\n8\n", "0.9公斤"}};
    for (const Step& s : steps) {
      frm.txtKilogram.SetFocus();
      SelectText(frm.txtKilogram);
      Type(s.keys);  // ends on 計算
      ASSERT_EQ(frm.ActiveControl(), &frm.cmdOK);
      Key(Qt::Key_Return);
      EXPECT_EQ(frm.elaMsg.Caption(), s.shown);
      EXPECT_TRUE(f.window()->isVisible());
    }
    Key(Qt::Key_C, Qt::AltModifier);  // 離開
  });
  EXPECT_TRUE(frm.ShowForm());
  EXPECT_DOUBLE_EQ(frm.gvQty.toDouble(), 0.9);
  ExpectBottomRight(frm);
}

}  // namespace

namespace {

// Packs on the keypad, on every engine: the fixture's M002 comes in packs of
// 件 holding 2.
class PackInput : public DataTest {
 protected:
  FreshWindows windows;
  ModalDriver driver;

  // One keypad showing: the keys typed, then Enter (or Esc when cancel).
  void keypad(const QString& typed, bool cancel = false) {
    driver.OnForm("frmNumKey", [=](Form& f) {
      EXPECT_EQ(f.Caption(), "請輸入件數");
      Type(typed);
      Key(cancel ? Qt::Key_Escape : Qt::Key_Return);
    });
  }
};

TEST_P(PackInput, PacksTimesTheMinimumOrder) {
  struct Case {
    QString typed;
    bool cancel;
    const char* qty;
  } cases[] = {
      {"3", false, "6"}, {"1.5", false, "3"}, {"3", true, "0"}, {"0", false, "0"}, {"", false, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    keypad(c.typed, c.cancel);
    EXPECT_EQ(InputQty("M002").toString(), QString::fromLatin1(c.qty));
  }
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(PackInput, AnEntryThatIsNoNumberIsAskedAgain) {
  keypad("1.2.3");
  keypad(".");
  keypad("2");
  EXPECT_EQ(InputQty("M002").toString(), "4");
  ASSERT_EQ(prompts.boxes().size(), 2);
  EXPECT_EQ(prompts.boxes()[0].prompt, "只能輸入數字: 1.2.3");
  // Left on the second asking, nothing is entered.
  keypad("..");
  keypad("", true);
  EXPECT_EQ(InputQty("M002").toString(), "0");
}

TEST_P(PackInput, NoKeypadWithoutPackUnitOrMinimumOrder) {
  db->exec("UPDATE VUR SET MinBuy = 12, DUnit = '' WHERE VURNo = 'M001'");
  db->exec("UPDATE VUR SET MinBuy = 0, DUnit = '包' WHERE VURNo = 'M004'");
  db->exec("UPDATE VUR SET MinBuy = NULL, DUnit = '瓶' WHERE VURNo = 'M003'");
  for (const char* code : {"M001", "M004", "M003", "ZZZ", "", "  "}) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(InputQty(code).isZero());
  }
  EXPECT_TRUE(driver.Opened().isEmpty());
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

BVR_ENGINES(PackInput);

// A material table without the minimum order column: the failure is reported.
class PackInputOldTable : public PackInput {
 protected:
  testdb::Options options() const override {
    testdb::Options o;
    o.vurWithAddedColumns = false;
    return o;
  }
};

TEST_P(PackInputOldTable, AFailedReadIsReportedAndGivesZero) {
  EXPECT_TRUE(InputQty("M002").isZero());
  EXPECT_EQ(reports("InputQty"), 1);
  EXPECT_TRUE(driver.Opened().isEmpty());
}

BVR_ENGINES(PackInputOldTable);

}  // namespace
