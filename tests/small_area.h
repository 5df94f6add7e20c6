// A small Local area for the block writers' tests, so each case shows only
// what it changes: one-letter base name, access and keys, tag TAG, nine
// messages to keep, and a path P closed by `separator`. Two addresses are
// known, the primary 1:2/3 and the AKA 1:2/5.
#pragma once

#include "model/model.h"

#include <string>

namespace tollivan {

inline void small_area(char separator) {
  reset_state();
  base.areaname = "A";
  base.msgaccess = "N";
  base.key = "K";
  base.msgname = "TAG";
  base.renum_max = "9";
  base.tip = "SQUISH";
  base.bast = "2";
  base.path = std::string("P") + separator;
  fido[0].node = "1:2/3";
  fido[1].node = "1:2/5";
  total_aka = 1;
}

} // namespace tollivan
