#pragma once
// The browse-list print of the main window and the material window: the
// flag that turns a caption click on the list from sorting into picking a
// column to print.

// True while the user picks the columns of a list print by their captions.
extern bool gbPrintFieldMode;
