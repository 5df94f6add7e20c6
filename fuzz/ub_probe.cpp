// A fuzz target that overflows a signed int on every input. fuzz/run runs it
// before the others: a report of UndefinedBehaviorSanitizer must stop it, as
// it must stop every target of the build.
#include <climits>
#include <cstddef>
#include <cstdint>

namespace {
volatile int largest = INT_MAX;
volatile int sum;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *, std::size_t) {
  sum = largest + 1;
  return 0;
}
