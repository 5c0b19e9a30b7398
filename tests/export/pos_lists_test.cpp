// The rules of the branch POS lists without a window: the unit price of one
// material in each list and edition, and the line a material becomes.
#include <gtest/gtest.h>

#include <optional>

#include "export/pos_lists.h"
#include "support/qt_print.h"

namespace {

// A material as the database row's texts give it.
PosMaterial material(const char* buy, const char* uqty, const char* avg = "0", const char* sale = "0") {
  // The texts are matched by position: uqty is the fifth and buy, avg and sale are the eighth to
  // tenth. They are plain strings, so a swapped pair would still compile and merely give another
  // price.
  return PosMaterialOf({"01", "", "M01", "n", uqty, "", "KG", buy, avg, sale, ""});
}

TEST(PosUnitPrice, ByListAndEdition) {
  struct Case {
    const char* name;
    PosMaterial m;
    std::optional<Decimal> quotation;  // with a value: the quotation source applies
    bool pricesWanted;
    const char* allStores;
    const char* perStore;      // other editions
    const char* fourDecimals;  // per store, the edition with four decimals
  };
  // The base is the buy price if positive, then the average, then the sale price as it stands,
  // even negative; a conversion of 0 divides nothing. 100 / 3 gives 33.3333, or 33.3 per store.
  // There 0.2 / 10 = 0.02 rounds to 0 and is raised to 0.1, while -1 / 4 = -0.25 rounds up to -0.2
  // and stays negative. Prices not wanted give a plain 0 that is not raised.
  const Case cases[] = {
      {"a third", material("100", "3"), std::nullopt, true, "33.3333", "33.3", "33.3333"},
      {"below a tenth", material("0.2", "10"), std::nullopt, true, "0.02", "0.1", "0.02"},
      {"no conversion", material("25", "0"), std::nullopt, true, "25", "25", "25"},
      {"one third", material("1", "3"), std::nullopt, true, "0.3333", "0.3", "0.3333"},
      {"a quarter", material("10", "4"), std::nullopt, true, "2.5", "2.5", "2.5"},
      {"a negative sale price, its half goes up", material("0", "4", "0", "-1"), std::nullopt, true, "-0.25", "-0.2", "-0.25"},
      {"the average without a buy price", material("0", "0", "12"), std::nullopt, true, "12", "12", "12"},
      {"the sale price as it is", material("-5", "0", "0", "-3"), std::nullopt, true, "-3", "-3", "-3"},
      {"every price 0", material("0", "3"), std::nullopt, true, "0", "0.1", "0"},
      {"a conversion read from its leading number", material("100", "3abc"), std::nullopt, true, "33.3333", "33.3",
       "33.3333"},
      {"prices not wanted", material("100", "3"), std::nullopt, false, "0", "0", "0"},
      {"the quotation replaces the base", material("100", "3"), Decimal(90), true, "30", "30", "30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto price = [&](PosList list, const char* edition) {
      PosPriceRule rule;
      rule.list = list;
      rule.pricesWanted = c.pricesWanted;
      // The table never asks for a quotation without giving one; that combination is checked after
      // the loop.
      rule.byQuotation = c.pricesWanted && c.quotation.has_value();
      rule.edition = QString::fromLatin1(edition);
      return PosUnitPrice(rule, c.m, c.quotation).toString();
    };
    // The same text is expected for both editions, because the edition changes the rounding of the
    // per-store list and not of this one.
    EXPECT_EQ(price(PosList::AllStores, "VASKELD9"), c.allStores);
    EXPECT_EQ(price(PosList::AllStores, ""), c.allStores);
    EXPECT_EQ(price(PosList::PerStore, "YLMA"), c.perStore);
    EXPECT_EQ(price(PosList::PerStore, "VASKELD9"), c.fourDecimals);
  }
  // Without a valid quotation the price is 0 whatever the material costs.
  PosPriceRule rule;
  // One rule object is changed step by step: the missing quotation gives 0, the per-store list
  // raises it to 0.1, and the four-decimal edition brings back 0.
  rule.byQuotation = true;
  EXPECT_EQ(PosUnitPrice(rule, material("100", "3"), std::nullopt).toString(), "0");
  rule.list = PosList::PerStore;
  EXPECT_EQ(PosUnitPrice(rule, material("100", "3"), std::nullopt).toString(), "0.1");
  rule.edition = kPosEditionFourDecimals;
  EXPECT_EQ(PosUnitPrice(rule, material("100", "3"), std::nullopt).toString(), "0");
}

TEST(PosListLine, SevenColumnsWithoutCommasOrLineBreaks) {
  EXPECT_EQ(PosListHeader(), "StoreID,MatType,MatNo,MatName,MatUnit,MatPrice,Remark");
  PosMaterial m = PosMaterialOf({"01", "", "M01", "Beef, frozen", "3", "it's", "KG", "100", "0", "0", "S9"});
  // 333333 with 4 decimals is 33.3333. The comma in the name becomes a space beside the one
  // already there, hence two spaces.
  EXPECT_EQ(PosListLine(m.StoreID, m, false, Decimal::fromParts(333333, 4)),
            "'','01','M01','Beef  frozen','KG',33.3333,'it''s'");
  // With the flag true the second column holds S9, the last text of the row, instead of the type
  // 01.
  EXPECT_EQ(PosListLine("T01", m, true, Decimal::fromParts(125000, 4)), "'T01','S9','M01','Beef  frozen','KG',12.5,'it''s'");

  struct Case {
    const char* value;
    const char* text;
  };
  // Commas turn into spaces before the trim, so ", x ," ends as x, while line breaks vanish
  // without a space. Quotes are doubled, and an empty text still yields its pair of quotes.
  for (const Case& c : {Case{"A,B", "'A B'"}, Case{"  padded  ", "'padded'"}, Case{"", "''"},
                        Case{"O'B", "'O''B'"}, Case{"a\r\nb\nc\rd", "'abcd'"}, Case{", x ,", "'x'"},
                        Case{"牛肉", "'牛肉'"}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(PosText(QString::fromUtf8(c.value)), QString::fromUtf8(c.text));
  }
  EXPECT_EQ(PosStoreFileName("T01"), "VURMatList_T01.txt");
}

}  // namespace
