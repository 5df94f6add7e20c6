// The clock the uplink tests set: 25 October 1993, 14:03:37 local time.
#pragma once

#include <ctime>

namespace tollivan {

inline std::tm october_25_1993() {
  std::tm t{};
  t.tm_year = 93;
  t.tm_mon = 9;
  t.tm_mday = 25;
  t.tm_hour = 14;
  t.tm_min = 3;
  t.tm_sec = 37;
  return t;
}

} // namespace tollivan
