#pragma once
// How the line rules' notices reach the user on the receiving window: the
// message bar, the confirmation box and the critical message box.

#include <QList>

#include "entry/line_rules.h"
#include "entry/quotation.h"

class Panel;

// Each notice in its order: Bar through DispElaMsg on ela, Box and AskBox in
// the confirmation box titled "訊息視窗" (OK alone, or OK and Cancel), Critical
// in the message box with the program's title.
void ShowLineNotices(Panel& ela, const QList<Notice>& notices);

// The confirmation box as the quotation checks ask through it.
SureBox ConfirmationBox();
