#pragma once
// The current error: what a failing operation leaves for the caller's error
// trap to report (number and description), as the language's error object did.

#include <QString>

namespace vb {

struct ErrObject {
  long Number = 0;
  QString Description;
  QString Source;

  void Raise(long number, const QString& description, const QString& source = QString()) {
    Number = number;
    Description = description;
    Source = source;
  }
  void Clear() {
    Number = 0;
    Description.clear();
    Source.clear();
  }
};

// The one error object of the (single-threaded) program.
ErrObject& Err();

}  // namespace vb
