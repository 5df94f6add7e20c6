// The setup dialogue: every value of the configuration asked on one screen
// form, then the addresses as a running list, a summary and a yes/no
// question.
#pragma once

#include <functional>

namespace tollivan {

// Asks for the values of `setup` and `fido`, offering those they hold when
// `offering` (the values of the configuration being replaced, or found
// elsewhere, with `offered_akas` AKAs), until the sysop confirms them; a
// pass not confirmed offers the answers just given, on a terminal standing
// in their fields to be edited. `notes` writes what the sysop should know
// right before the confirmation. Gives the AKA count, 0 to 12.
int ask_setup(bool offering, int offered_akas,
              const std::function<void()> &notes = {});

} // namespace tollivan
