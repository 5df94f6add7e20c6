// A fresh empty folder for one test: the current directory while the test
// runs (the program finds its files there), removed afterwards with all it
// holds, and a folder of its own for the program's state (its journal),
// apart from the test's files and from every other test's. Use it as a
// member, or as a base of a test fixture.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace tollivan {

class scratch_dir {
public:
  scratch_dir() : old_(std::filesystem::current_path()) {
    std::mt19937 pick{std::random_device{}()};
    for (int tries = 0;; ++tries) {
      dir_ = std::filesystem::temp_directory_path() /
             ("tollivan-" + std::to_string(pick()));
      if (std::filesystem::create_directory(dir_))
        break;
      if (tries == 100)
        std::abort();
    }
    std::filesystem::current_path(dir_);
    state_ = dir_.string() + "-state";
    std::filesystem::create_directory(state_);
    const char *was = std::getenv(state_variable);
    old_state_ = was ? was : "";
    set_state(state_.string());
  }
  ~scratch_dir() {
    set_state(old_state_);
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
    std::filesystem::remove_all(state_);
  }

  // The folder the program keeps its state in.
  std::string state_folder_path() const {
    return (state_ / "tollivan").string();
  }
  scratch_dir(const scratch_dir &) = delete;
  scratch_dir &operator=(const scratch_dir &) = delete;

  // The absolute path of a name in the folder.
  std::string path(const std::string &name) const {
    return (dir_ / name).string();
  }
  // Writes a file, making the folders it lies in.
  static void write(const std::string &name, const std::string &data) {
    std::filesystem::path p(name);
    if (p.has_parent_path())
      std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
  }
  static std::string read(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The names in a folder, this one unless told, sorted.
  static std::vector<std::string> names(const std::string &dir = ".") {
    std::vector<std::string> out;
    for (const auto &e : std::filesystem::directory_iterator(dir))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

private:
  static constexpr const char *state_variable = "XDG_STATE_HOME";
#ifdef _WIN32
  static void set_state(const std::string &v) {
    _putenv_s(state_variable, v.c_str());
  }
#else
  static void set_state(const std::string &v) {
    if (v.empty())
      unsetenv(state_variable);
    else
      setenv(state_variable, v.c_str(), 1);
  }
#endif

  std::filesystem::path old_;
  std::filesystem::path dir_;
  std::filesystem::path state_;
  std::string old_state_;
};

} // namespace tollivan
