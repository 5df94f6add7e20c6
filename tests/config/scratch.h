// A fresh empty current directory for one test, removed afterwards: the
// configuration file always lives in the current directory.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tollivan {

class scratch_dir {
public:
  scratch_dir() : old_(std::filesystem::current_path()) {
    std::string tmpl =
        (std::filesystem::temp_directory_path() / "tollivan-cfg-XXXXXX")
            .string();
    dir_ = ::mkdtemp(tmpl.data());
    std::filesystem::current_path(dir_);
  }
  ~scratch_dir() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  scratch_dir(const scratch_dir &) = delete;
  scratch_dir &operator=(const scratch_dir &) = delete;

  static void write(const std::string &name, const std::string &data) {
    std::ofstream(name, std::ios::binary) << data;
  }
  static std::string read(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The names in the directory, sorted.
  static std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto &e : std::filesystem::directory_iterator("."))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

private:
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

} // namespace tollivan
