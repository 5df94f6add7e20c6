// Runs a fuzz target over files, without libFuzzer: how the seed corpus and
// the inputs of fixed crashes are replayed as tests in every build.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size);

namespace {

void replay(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                          std::istreambuf_iterator<char>()};
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                         bytes.size());
}

} // namespace

int main(int argc, char **argv) {
  int count = 0;
  for (int a = 1; a < argc; ++a) {
    std::filesystem::path p(argv[a]);
    if (!std::filesystem::exists(p))
      continue; // a target without fixed crashes has no folder of them
    if (!std::filesystem::is_directory(p)) {
      replay(p);
      ++count;
      continue;
    }
    for (const auto &e : std::filesystem::directory_iterator(p))
      if (e.is_regular_file()) {
        replay(e.path());
        ++count;
      }
  }
  std::printf("replayed %d inputs\n", count);
  return count > 0 ? 0 : 1;
}
