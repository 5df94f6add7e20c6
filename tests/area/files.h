// A scratch folder for the writers' tests, removed with the fixture.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tollivan {

class scratch_dir : public ::testing::Test {
protected:
  void SetUp() override {
    std::string tmpl =
        (std::filesystem::temp_directory_path() / "tollivan-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so it needs a writable buffer, and
    // tmpl holds the real folder name only after the call.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string &name) const {
    return (dir_ / name).string();
  }
  std::string read(const std::string &name) const {
    std::ifstream in(path(name), std::ios::binary);
    // A file that can't be opened reads as an empty string, so this alone does not tell a missing
    // file from an empty one.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void write(const std::string &name, const std::string &data) const {
    // The temporary stream closes at the end of the statement, so the data is there for the next
    // read.
    std::ofstream(path(name), std::ios::binary) << data;
  }
  // The names of the folder's files, sorted, one a line.
  std::string listing() const {
    std::vector<std::string> names;
    for (auto &e : std::filesystem::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());
    std::string out;
    for (auto &n : names)
      out += n + "\n";
    return out;
  }

private:
  std::filesystem::path dir_;
};

} // namespace tollivan
