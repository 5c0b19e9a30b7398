#pragma once
// The material search picker: finds materials from what was typed into a line
// of the item grid and returns the chosen one. It builds its own query from
// the typed text (code or name prefix, keyword, supplier item number). One hit
// is taken without showing the window; several are listed to pick from; none
// tells whether the typed code exists at all, so that the caller can tell a
// stopped material from a missing one.
//
// Typed "%" and "_" are literal characters: a search never widens by accident.
// An empty text, or a "/" alone, still lists every material that is not stopped.

#include <QString>
#include <QVariant>
#include <array>

#include "entry/list_picker.h"

class fmHelpVUR : public ListPicker {
 public:
  fmHelpVUR();

  // The picked material, one value per list column; emptied by every search.
  QString PICKF1, PICKF2, PICKF3, PICKF4, PICKF5, PICKF6, PICKF7, PICKF8, PICKF9, PICKF10, PICKF11,
      PICKF12, PICKF13, PICKF14;
  // The search found at least one material.
  bool VURFound = false;
  // Nothing was found, pbUseVURNo was true and the typed text is a material
  // code on file (a stopped material, in practice).
  bool VURExists = false;
  // The last search could not be run (reported): nothing can be told of the code.
  bool SearchFailed = false;
  // pbUseVURNo true: the code column ("/" keyword, else code then name
  // prefix); false: the supplier item number column ("/" prefix only, any
  // other text returns false without searching). True when a material was
  // taken, from a single hit or from the list.
  bool ShowSelect(const QVariant& pvQueryString, bool pbUseVURNo);

  void Form_Resize() override;

 protected:
  QString* Result(int col) override;

 private:
  std::array<QString*, 14> picks();
  bool load(const QString& sql);
};
