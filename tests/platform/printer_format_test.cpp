/*
 * Feeds column format strings to parseTableFormat and compares the columns or the refusal, then
 * checks that PagePrinter::AddTable answers a refused format with false and draws nothing.
 */
#include <gtest/gtest.h>

#include "platform/printer.h"

namespace {

using Cols = std::vector<TableColumn>;

TEST(PrinterFormat, ParsesEveryForm) {
  struct Case {
    const char* format;
    Cols columns;
  };
  // In "^600|<1200|>800;" the signs '^', '<' and '>' give 1, 0 and 2, the number gives the width,
  // and a '~' after the number would set the third field.
  const Case cases[] = {
      {"<800;", {{0, 800, false}}},
      {"^800~;", {{1, 800, true}}},
      {">1200;", {{2, 1200, false}}},
      {"^600|<1200|>800;", {{1, 600, false}, {0, 1200, false}, {2, 800, false}}},
      {"^500~|<1500~|>1000|^0|<0;",
       {{1, 500, true}, {0, 1500, true}, {2, 1000, false}, {1, 0, false}, {0, 0, false}}},
      {"<0~;", {{0, 0, true}}},
      {"<10100;", {{0, 10100, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const auto parsed = parseTableFormat(QString::fromUtf8(c.format));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, c.columns);
  }
}

TEST(PrinterFormat, RefusesMalformedFormats) {
  // The refusals include a width of 2000000, while 10100 is accepted above, and full-width digits,
  // which a Unicode-aware digit test would let through.
  const char* bad[] = {"",          ";",         "<800",       "<800|",     "<800|;",   "|<800;",
                       "<;",        "800;",      "~<800;",     "<800~~;",   "<-5;",     "<8 00;",
                       "<800;<900;", "<800;x",   "<1e3;",      "<99999999;", "<2000000;", "=800;",
                       "<800||>900;", "<８００;", "^800~|<;",   "<800~|~;"};
  for (const char* format : bad) {
    SCOPED_TRACE(format);
    EXPECT_FALSE(parseTableFormat(QString::fromUtf8(format)).has_value());
  }
}

TEST(PrinterFormat, MalformedFormatAddsNothing) {
  PagePrinter vsp;
  vsp.StartDoc();
  const double y = vsp.CurrentY();
  EXPECT_FALSE(vsp.AddTable("<800|>x;", "", "a|b;"));
  EXPECT_FALSE(vsp.AddTable("", "", "a;"));
  EXPECT_TRUE(vsp.pages()[0].cells.empty());
  EXPECT_EQ(vsp.CurrentY(), y);
  vsp.EndDoc();
}

}  // namespace
