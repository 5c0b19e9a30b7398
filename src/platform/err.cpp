/*
 * Gives all callers on one thread the same error object, created at first use.
 */
#include "platform/err.h"

namespace vb {

ErrObject& Err() {
  thread_local ErrObject err;
  return err;
}

}  // namespace vb
