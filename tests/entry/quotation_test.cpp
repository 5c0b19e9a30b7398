/*
 * Runs the quotation check, the purchase price limits and the material row read against fixture
 * tables, on the engines BVR_ENGINES supplies. A test first changes the shared settings and adds
 * rows with quote(), then calls check(), which hands back the answer, the price and the
 * fixed-price mark together. Message boxes go to a recorder that answers from a script, so both
 * the decision and the exact dialogue can be compared. Database errors are counted separately
 * through reports(). Tables are dropped only where a failure, or the absence of a query, is to be
 * shown.
 */
#include "entry/quotation.h"

#include "support/data_fixture.h"
#include "platform/db.h"

// GoogleTest finds PrintTo through the argument's type, so it stands outside the unnamed namespace
// below. With it a failed comparison shows the decimal's text.
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.toString().toStdString(); }

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// The confirmation box of the checks: answers from a script (OK when it runs
// out) and records what it showed.
struct BoxRecorder {
  struct Shown {
    QString msg, title, pvReturn;
  };
  QList<Shown> shown;
  // Used up from the front, one per box shown, whether the box asks a question or only states a
  // refusal.
  QList<bool> answers;
  SureBox box() {
    // The lambda keeps a pointer to this recorder, so the recorder must outlive the SureBox;
    // check() asks for a new one on every call.
    return [this](const QString& msg, const QString& title, const QString& pvReturn) {
      shown.append({msg, title, pvReturn});
      // takeFirst() needs a non-empty list, hence the test before it. With answers {false}, a
      // question gets false and a refusal box shown after it gets the default true.
      return answers.isEmpty() ? true : answers.takeFirst();
    };
  }
  QStringList messages() const {
    QStringList out;
    for (const Shown& s : shown) out << s.msg;
    return out;
  }
};

const QString kAsk = S("該物料不是該供應商供貨,是否要繼續輸入?");
const QString kRefused = S("該物料不是該供應商供貨,請檢查...");

class Quotations : public DataTest {
 protected:
  // What one call of the check left behind: its return value and its two output arguments.
  struct Outcome {
    bool result;
    Decimal price;
    QString fixed;
  };
  // The check for supplier suppNo, department A01001, on date, with messages.
  Outcome check(const char* vurNo, const char* suppNo = "S01", const char* date = "2026/03/15", bool showMsg = true) {
    // Both outputs start with values no quotation here gives. A price still at 99 would mean the
    // check never set it, and "keep" coming back means the mark was left alone.
    Decimal price = Decimal(99);
    QString fixed = S("keep");
    // The department passed is A01001 while the quotations are stored under A01, so these tests
    // also depend on the check matching a department to its company.
    const bool result = CheckInuptVUR(*G.gConn, settings, S(date), S(suppNo), S("A01001"), S(vurNo), price, fixed,
                                      showMsg, boxes.box());
    return {result, price, fixed};
  }
  void quote(const char* supp, const char* vur, const char* dept, const char* from, const char* to, const char* price,
             const char* bestBuy = "Y") {
    // A null pointer becomes SQL NULL and "" becomes an empty string, the two forms of a general
    // quotation. The price goes into the statement unquoted and must be written as a number.
    const QString deptValue = dept ? QStringLiteral("'%1'").arg(S(dept)) : QStringLiteral("NULL");
    db->exec(QStringLiteral("INSERT INTO SUPP_PO (SuppNo, VURNo, DeptNo, PODateB, PODateE, POPrice, BestBuy) "
                            "VALUES ('%1', '%2', %3, '%4 00:00:00', '%5 00:00:00', %6, '%7')")
                 .arg(S(supp), S(vur), deptValue, S(from), S(to), S(price), S(bestBuy)));
  }

  // VURLock and NoUpdatePrice keep their defaults here. Tests that expect an unquoted material to
  // pass without setting a lock rely on those defaults. GoogleTest builds a new fixture for each
  // test, so changes do not carry over.
  QuotationSettings settings = [] {
    QuotationSettings s;
    s.FixedPrice = S("Y");
    s.SlipType = S("1");
    s.GrpID = S("USER");
    return s;
  }();
  BoxRecorder boxes;
};

TEST_P(Quotations, WithoutFixedPricesEveryMaterialGoesWithoutAQuery) {
  settings.FixedPrice = S("N");
  db->exec(QStringLiteral("DROP TABLE SUPP_PO"));  // a query would fail
  for (const char* vur : {"M003", "M002", "NOPE"}) {
    const Outcome o = check(vur, "S02");
    EXPECT_TRUE(o.result) << vur;
    // The price is reset from 99 to zero even though nothing is looked up; only the mark stays as
    // the caller had it.
    EXPECT_EQ(o.price, Decimal()) << vur;
    EXPECT_EQ(o.fixed, S("keep")) << vur;
  }
  EXPECT_TRUE(boxes.shown.isEmpty());
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

TEST_P(Quotations, TheSuppliersQuotationGivesTheFixedPriceOnEveryDayOfItsValidity) {
  // The first day, a day between and the last day: both ends of the validity count.
  for (const char* date : {"2026/01/01", "2026/03/15", "2026/12/31"}) {
    const Outcome o = check("M002", "S01", date);
    EXPECT_TRUE(o.result) << date;
    EXPECT_EQ(o.price, Decimal(680)) << date;
    EXPECT_EQ(o.fixed, S("Y")) << date;
  }
  // The next day the material has no valid quotation at all and goes unpriced.
  const Outcome after = check("M002", "S01", "2027/01/01");
  EXPECT_TRUE(after.result);
  EXPECT_EQ(after.price, Decimal());
  EXPECT_EQ(after.fixed, S("keep"));
  // Only best-buy quotations count.
  quote("S01", "M001", "A01", "2026/01/01", "2026/12/31", "22", "N");
  // The row with BestBuy N covers the date and has the right supplier and company, yet neither its
  // 22 nor a mark is taken.
  EXPECT_EQ(check("M001").fixed, S("keep"));
  EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_P(Quotations, TheNewestOfTheSuppliersQuotationsGivesThePrice) {
  quote("S01", "M001", "A01", "2026/01/01", "2026/12/31", "20");
  quote("S01", "M001", "A01", "2026/02/01", "2026/12/31", "22.5");
  quote("S02", "M001", "A01", "2026/03/01", "2026/12/31", "19");
  // Both S01 rows cover 2026/03/15, and the one starting 2026/02/01 wins over the one starting
  // 2026/01/01. S02's row starts later still and is cheaper, but belongs to another supplier.
  const Outcome o = check("M001");
  EXPECT_TRUE(o.result);
  // 225 with one decimal place, that is 22.5, built without going through a binary fraction.
  EXPECT_EQ(o.price, Decimal::fromParts(225, 1));
  EXPECT_EQ(o.fixed, S("Y"));
}

TEST_P(Quotations, GeneralQuotationsCountOnlyWhenTheCompanyHasNone) {
  // No quotation for the company: a general one of the supplier (empty or null company).
  quote("S01", "M004", nullptr, "2026/01/01", "2026/12/31", "1100");
  Outcome o = check("M004");
  EXPECT_TRUE(o.result);
  EXPECT_EQ(o.price, Decimal(1100));
  EXPECT_EQ(o.fixed, S("Y"));
  quote("S01", "M001", "", "2026/01/01", "2026/12/31", "24");
  o = check("M001");
  EXPECT_TRUE(o.result);
  EXPECT_EQ(o.price, Decimal(24));

  // Once the company has quotations, of another supplier only, the general one is not consulted.
  quote("S02", "M001", "A01", "2026/01/01", "2026/12/31", "23");
  // S01's general 24 passed a moment ago. Now the company's own row from S02 hides it, and a
  // material quoted only by others is refused even under the default lock, which lets unquoted
  // ones through.
  o = check("M001", "S01", "2026/03/15", false);
  EXPECT_FALSE(o.result);
  EXPECT_EQ(o.price, Decimal());
  EXPECT_EQ(o.fixed, S("keep"));
  // A general quotation of another supplier refuses too.
  quote("S02", "M004", "", "2026/01/01", "2026/12/31", "1000");
  // The NULL row of S01 and the empty-company row of S02 count as one group of general quotations:
  // S01 finds its own there, S03 finds only those of others.
  EXPECT_TRUE(check("M004", "S01", "2026/03/15", false).result);
  EXPECT_FALSE(check("M004", "S03", "2026/03/15", false).result);
  EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_P(Quotations, AStoppedMaterialHasNoValidQuotation) {
  quote("S01", "M003", "A01", "2026/01/01", "2026/12/31", "80");
  settings.VURLock = S("Y");
  const Outcome o = check("M003", "S01", "2026/03/15", false);
  EXPECT_FALSE(o.result);
  EXPECT_EQ(o.price, Decimal());
  // Stopping a quoted material takes its quotation away.
  db->exec(QStringLiteral("UPDATE VUR SET VURFlag = 'S' WHERE VURNo = 'M002'"));
  EXPECT_FALSE(check("M002", "S01", "2026/03/15", false).result);
  settings.VURLock = S("N");
  // The same stopped material passes once the lock is N, because it counts as having no quotation
  // at all and not as one quoted by another supplier.
  EXPECT_TRUE(check("M002", "S01", "2026/03/15", false).result);
  EXPECT_EQ(check("M002", "S01", "2026/03/15", false).fixed, S("keep"));
}

TEST_P(Quotations, AMaterialWithoutAnyQuotationByTheLockSetting) {
  const struct {
    const char* lock;
    const char* noUpdatePrice;
    bool result;
    const char* fixed;
  } cases[] = {
      {"N", "N", true, "keep"},
      {"N", "Y", true, "Y"},
      {"Y", "N", false, "keep"},
      {"S", "Y", false, "keep"},
  };
  // NoUpdatePrice matters only after the lock has let the material pass: N with Y sets the mark
  // although the price is zero, while S with Y is refused and leaves the mark alone.
  for (const auto& c : cases) {
    settings.VURLock = S(c.lock);
    settings.NoUpdatePrice = S(c.noUpdatePrice);
    const Outcome o = check("M001", "S01", "2026/03/15", false);
    EXPECT_EQ(o.result, c.result) << c.lock << c.noUpdatePrice;
    EXPECT_EQ(o.price, Decimal()) << c.lock;
    EXPECT_EQ(o.fixed, S(c.fixed)) << c.lock << c.noUpdatePrice;
  }
  // An empty or invalid receiving date finds no quotation.
  settings.VURLock = S("Y");
  // M002 has a quotation, but without a usable date it is treated as unquoted, and lock Y refuses
  // it. The group is USER, so each call shows the refusal and no question.
  EXPECT_FALSE(check("M002", "S01", "").result);
  EXPECT_FALSE(check("M002", "S01", "2026/02/30").result);
  EXPECT_EQ(boxes.messages(), QStringList({kRefused, kRefused}));
}

TEST_P(Quotations, PrivilegedGroupsMayConfirmOthersAreTold) {
  settings.VURLock = S("Y");
  const struct {
    const char* group;
    const char* lock;
    QList<bool> answers;
    bool result;
    QStringList shown;
  } cases[] = {
      {"ADMIN", "Y", {true}, true, {kAsk}},  {"QMLOR", "Y", {false}, false, {kAsk, kRefused}},
      {"SUPER", "Y", {true}, true, {kAsk}},  {"VUR", "Y", {true}, true, {kAsk}},
      {"admin", "Y", {}, false, {kRefused}}, {"USER", "Y", {}, false, {kRefused}},
      {"ADMIN", "S", {}, false, {kRefused}},
  };
  // The group name is compared with case, so "admin" gets no question, and lock S takes the
  // question away even from ADMIN. Declining the question brings the refusal box as a second one.
  for (const auto& c : cases) {
    settings.GrpID = S(c.group);
    settings.VURLock = S(c.lock);
    boxes = BoxRecorder();
    boxes.answers = c.answers;
    // S02 has no quotation for M002; S01's binds.
    const Outcome o = check("M002", "S02");
    EXPECT_EQ(o.result, c.result) << c.group << c.lock;
    // Confirming lets the material through but does not price it: the price is zero and the mark
    // untouched in the accepted cases too.
    EXPECT_EQ(o.price, Decimal()) << c.group;
    EXPECT_EQ(o.fixed, S("keep")) << c.group;
    EXPECT_EQ(boxes.messages(), c.shown) << c.group << c.lock;
    if (boxes.shown.size() == 2) {
      EXPECT_EQ(boxes.shown[0].title, S("訊息視窗"));
      EXPECT_EQ(boxes.shown[0].pvReturn, S("Y"));
      EXPECT_EQ(boxes.shown[1].title, QString());
      EXPECT_EQ(boxes.shown[1].pvReturn, S("N"));
    }
  }
  // Without messages even a privileged group is refused, silently.
  settings.GrpID = S("ADMIN");
  settings.VURLock = S("Y");
  boxes = BoxRecorder();
  EXPECT_FALSE(check("M002", "S02", "2026/03/15", false).result);
  EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_P(Quotations, SlipTypeSixTakesAnyMaterial) {
  settings.SlipType = S("6");
  settings.VURLock = S("Y");
  const Outcome o = check("M002", "S02");
  EXPECT_TRUE(o.result);
  EXPECT_EQ(o.price, Decimal());
  EXPECT_EQ(o.fixed, S("keep"));
  EXPECT_TRUE(boxes.shown.isEmpty());
  // The slip type must match exactly; with a trailing blank the ordinary refusal applies again.
  settings.SlipType = S("6 ");
  EXPECT_FALSE(check("M002", "S02", "2026/03/15", false).result);
}

TEST_P(Quotations, ADatabaseFailureIsReportedAndCountsAsNoQuotationOfTheSupplier) {
  db->exec(QStringLiteral("DROP TABLE SUPP_PO"));
  settings.VURLock = S("N");  // even where an unquoted material would pass
  Outcome o = check("M002", "S01", "2026/03/15", false);
  EXPECT_FALSE(o.result);
  EXPECT_EQ(o.price, Decimal());
  EXPECT_EQ(o.fixed, S("keep"));
  EXPECT_EQ(reports(S("fmBVR640_CheckInuptVUR")), 1);

  settings.SlipType = S("6");
  // Slip type 6 still passes after the failed read, but the count of reports rises from 1 to 2, so
  // the query runs for this slip type as well.
  EXPECT_TRUE(check("M002", "S01", "2026/03/15", false).result);
  EXPECT_EQ(reports(S("fmBVR640_CheckInuptVUR")), 2);
}

TEST_P(Quotations, PriceLimitsWarnAndAnswer) {
  // M002: limits 500 to 900; M001: none.
  const struct {
    const char* vur;
    // Prices arrive as whole numbers, floating-point numbers or text. The text "1,000" is read
    // with its thousands separator as 1000 and so exceeds 900, while exactly 500 and exactly 900
    // pass.
    QVariant price;
    bool result;
    const char* warning;
  } cases[] = {
      {"M002", 450, false, "超出採購單價下限\r\n單價下限為500"},
      {"M002", QVariant(S("950.5")), false, "超出採購單價上限\r\n單價上限為900"},
      {"M002", QVariant(S("1,000")), false, "超出採購單價上限\r\n單價上限為900"},
      {"M002", 500, true, ""},
      {"M002", 900.0, true, ""},
      {"M001", 1e9, true, ""},
      {"NOPE", -1, true, ""},
  };
  for (const auto& c : cases) {
    boxes = BoxRecorder();
    // The recorder answers true to the warning, yet the result stays false: the box informs and
    // cannot override the limit. A material without limits or without a row passes at any price
    // tried here.
    EXPECT_EQ(CheckPriceLimit(*G.gConn, S(c.vur), c.price, true, boxes.box()), c.result) << c.vur << c.warning;
    if (*c.warning) {
      ASSERT_EQ(boxes.shown.size(), 1);
      EXPECT_EQ(boxes.shown[0].msg, S(c.warning));
      EXPECT_EQ(boxes.shown[0].title, S("訊息視窗"));
      EXPECT_EQ(boxes.shown[0].pvReturn, S("Y"));
    } else {
      EXPECT_TRUE(boxes.shown.isEmpty());
    }
  }
  // A limit is shown as a number; without the box the answer alone.
  db->exec(QStringLiteral("UPDATE VUR SET PurPriceB = 12.50, PurPriceE = NULL WHERE VURNo = 'M002'"));
  boxes = BoxRecorder();
  EXPECT_FALSE(CheckPriceLimit(*G.gConn, S("M002"), 12, false, boxes.box()));
  EXPECT_TRUE(boxes.shown.isEmpty());
  EXPECT_FALSE(CheckPriceLimit(*G.gConn, S("M002"), 12, true, boxes.box()));
  EXPECT_EQ(boxes.messages(), QStringList({S("超出採購單價下限\r\n單價下限為12.5")}));
  // The upper limit is now NULL, which means no limit, so a million passes.
  EXPECT_TRUE(CheckPriceLimit(*G.gConn, S("M002"), 1e6, true, boxes.box()));

  db->exec(QStringLiteral("DROP TABLE VUR"));
  boxes = BoxRecorder();
  // 700 lies inside the limits M002 had, so this false comes from the failed read alone; no limit
  // warning is shown for it.
  EXPECT_FALSE(CheckPriceLimit(*G.gConn, S("M002"), 700, true, boxes.box()));
  EXPECT_TRUE(boxes.shown.isEmpty());
  EXPECT_EQ(reports(S("fmBVR640_CheckPriceLimit")), 1);
}

TEST_P(Quotations, TheMaterialRowOfTheCellChecks) {
  std::optional<MaterialLimits> m;
  ASSERT_TRUE(ReadMaterialLimits(*G.gConn, S("M002"), m));
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->PurQtyB, Decimal(1));
  EXPECT_EQ(m->PurQtyE, Decimal(100));
  EXPECT_EQ(m->PurPriceB, Decimal(500));
  EXPECT_EQ(m->PurPriceE, Decimal(900));
  EXPECT_EQ(m->BuyPrice, Decimal(700));

  // Nulls read as no limit; a material that is not there, or an apostrophe in the code, as no row.
  db->exec(QStringLiteral("UPDATE VUR SET PurQtyB = NULL, BuyPrice = NULL WHERE VURNo = 'M002'"));
  ASSERT_TRUE(ReadMaterialLimits(*G.gConn, S("M002"), m));
  EXPECT_EQ(m->PurQtyB, Decimal());
  EXPECT_EQ(m->BuyPrice, Decimal());
  for (const char* code : {"NOPE", "M'2", ""}) {
    // Filled beforehand, so that an empty result proves the read cleared it. The return value
    // tells only whether the read worked: a missing row gives true with no value, a database
    // failure gives false.
    m = MaterialLimits();
    EXPECT_TRUE(ReadMaterialLimits(*G.gConn, S(code), m)) << code;
    EXPECT_FALSE(m.has_value()) << code;
  }

  // The tax line is no material, even where VUR holds one of that code.
  db->exec(QStringLiteral("INSERT INTO VUR (VURNo, VURName, BuyPrice, VURFlag) VALUES ('TAX', 'x', 1, 'Y')"));
  m = MaterialLimits();
  // The tax code is recognised in lower case as well.
  EXPECT_TRUE(ReadMaterialLimits(*G.gConn, S("tax"), m));
  EXPECT_FALSE(m.has_value());

  db->exec(QStringLiteral("DROP TABLE VUR"));
  EXPECT_FALSE(ReadMaterialLimits(*G.gConn, S("M002"), m));
  EXPECT_TRUE(prompts.boxes().isEmpty());
}

// The checks feed the cell rules: a quantity on M002 with the fixture's limits.
TEST_P(Quotations, AQuantityCheckOnTheFixturesMaterial) {
  std::optional<MaterialLimits> m;
  ASSERT_TRUE(ReadMaterialLimits(*G.gConn, S("M002"), m));
  LineSettings s;
  s.amtFmt = S("#,##0");
  s.priceWarning = S("Y");
  s.grpID = S("USER");
  // The quantity 120 exceeds the upper limit of 100, and the line's price 720 exceeds the last
  // purchase price of 700. Both only give notices: the entry stands, the price falls back to 700
  // and the amount becomes 120 x 700 = 84,000.
  const CellCheck r = QuantityCheck(S("120"), {S("M002"), S(""), S("720"), S("2")}, m, s);
  EXPECT_FALSE(r.cancel);
  EXPECT_EQ(r.price, std::optional<QString>(S("700")));
  EXPECT_EQ(r.amount, std::optional<QString>(S("84,000")));
  ASSERT_EQ(r.notices.size(), 2);
  EXPECT_EQ(r.notices[0].text, S("超出採購數量上限"));
  EXPECT_EQ(r.notices[1].text, S("超出上回進價(700),請檢查..."));
}

BVR_ENGINES(Quotations);

}  // namespace
