#pragma once
// Printing the chosen columns of any grid as a table on the report preview
// (frmPrint). A column is chosen when its column key is "RPT"; a column chosen
// by a caption click also shows its caption in red.
//
//   SetPrintField(fg, 0, true);                 // every column
//   PrintReport(fg, title, std::nullopt, 11);   // modal; true once shown
//   ReturnPrintField(fg);                       // clears keys and colours
//
// PrintReport lays out the chosen columns that are not hidden, in grid order,
// each with its width and its alignment ("^" for the centred codes 3 to 5,
// ">" for the right codes 6 to 8, "<" for every other): the title (14 point
// bold), the subtitle when given, the caption row shaded yellow, then every
// data row (hidden rows too) in fontSize points. A table wider than the
// portrait paper between the margins prints landscape; one wider than that
// too prints as it is, after a warning box. The same lines go to the
// preview's shadow grid, so its CSV save holds them.

#include <QString>
#include <optional>

class FlexGrid;

// The print mark of the column keys.
inline constexpr char kPrintMark[] = "RPT";

// all: every column from 0 to the last gets the mark (caption colours stay);
// otherwise column col toggles between marked (caption red) and unmarked.
void SetPrintField(FlexGrid& fg, int col, bool all);

// title defaults to the program's title. Without a font size the print fails
// (as it always did: every caller passes one). False after an error, which
// has been reported.
bool PrintReport(FlexGrid& fg, const std::optional<QString>& title = std::nullopt,
                 const std::optional<QString>& subtitle = std::nullopt,
                 std::optional<double> fontSize = std::nullopt);

// Every column: the mark removed and the caption back in the window-text colour.
void ReturnPrintField(FlexGrid& fg);

// The alignment symbol of the table format for a grid column alignment code.
QChar PrintAlignSymbol(int colAlignment);
