// The material conditions: the material windows query VUR alone, so the
// window offers them the material boxes only, on the top rows.
#include "platform/vb.h"
#include "storage/fmQuery.h"

bool fmQuery::MaterialQuery() const { return vb::UCase(mvQueryTable) == u"VUR"; }

void fmQuery::ArrangeFor(bool material) {
  // The boxes that feed no material condition; hidden, they keep their text
  // for the next receiving query.
  for (Control* c : std::initializer_list<Control*>{
           &lblSInDate,   &txtSInDateB,  &lblSInDateTo,  &txtSInDateE,  &lblSinNo,     &txtSinNoB,  &lblSinNoTo,
           &txtSinNoE,    &lblSuppNo,    &txtSuppNo,     &txtSuppName,  &Label3,       &txtGLCOM1,  &txtGlname1,
           &Label1(2),    &txtGLCOM2,    &txtGlname2,    &lblPaid(6),   &txtPaid,      &txtPaidName, &lblSlipDate,
           &txtSlipDateB, &lblSlipDateTo, &txtSlipDateE, &lblSendDate,  &txtSendDateB, &lblSendDateTo,
           &txtSendDateE, &lblPayDate,   &lblPayDateTo,  &txtPayDateB,  &txtPayDateE,  &Label1(5),  &txtInvNO,
           &Label1(6),    &txtYES})
    c->Visible = !material;

  // The material rows are the third to fifth; for the material conditions
  // they move up to the first.
  const double step = double(txtSinNoB.Top) - double(txtSInDateB.Top);
  const double wanted = material ? 0 : 2 * step;
  const double shift = wanted - (double(txtVURNoB.Top) - double(txtSInDateB.Top));
  if (shift == 0) return;
  for (Control* c : std::initializer_list<Control*>{&Label1(0), &Label1(4), &txtVURNoB, &txtVurNameB, &Label4,
                                                    &txtVURNoE, &txtVurNameE, &Label1(3), &txtVURName, &Label1(1),
                                                    &txtLType})
    c->Top = double(c->Top) + shift;
}
