// The configuration reader: the input is the whole TOLLIVAN.CFG, read and
// interpreted as at the first pass of a run. Whatever the file holds, the
// loader must come back with every field inside its width and `total_aka`
// between 0 and 12, or refuse the file with status 2 and the line that
// breaks it (a NUL byte, a To: name or password longer than the message
// holds); it must never ask anything (the file exists).
#include "config/config.h"
#include "console/script.h"
#include "model/model.h"
#include "run/run.h"

#include "fuzzing.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

using namespace tollivan;
using fuzzing::check;
using fuzzing::enter_scratch_folder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size) {
  enter_scratch_folder("config");
  {
    std::ofstream f(config_name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(data),
            static_cast<std::streamsize>(size));
  }
  reset_state();
  scripted_console con("");
  int status = run_to_exit(read_config_file);
  check(status == -1 ||
        (status == 2 &&
         con.transcript().find("TOLLIVAN.CFG line ") != std::string::npos));
  check(total_aka >= 0 && total_aka <= 12);
  return 0;
}
