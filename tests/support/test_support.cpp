// Temporary folders, file bytes and golden screenshots for the tests.
#include "support/test_support.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace qv::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / ("qvtest-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter++));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string CompareGolden(const Screen& screen, const std::string& name) {
  const std::string golden = std::string(QV_GOLDEN_DIR) + "/" + name + ".png";
  const std::string actual = std::string(QV_GOLDEN_DIR) + "/" + name + "-ACTUAL.png";
  const char* update = std::getenv("QV_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    if (!SavePng(screen, golden)) return "cannot write " + golden;
    return "";
  }
  if (!std::filesystem::exists(golden)) {
    SavePng(screen, golden);
    return "golden " + golden + " was missing and has been written; look at it and run again";
  }
  std::array<std::uint8_t, Screen::Width * Screen::Height> expected{};
  if (!LoadPng(golden, expected)) return "cannot read " + golden;
  const auto& pixels = screen.Pixels();
  int differing = 0, firstX = -1, firstY = -1;
  for (int i = 0; i < Screen::Width * Screen::Height; ++i) {
    if (pixels[i] != expected[i]) {
      if (differing++ == 0) {
        firstX = i % Screen::Width;
        firstY = i / Screen::Width;
      }
    }
  }
  if (differing == 0) {
    std::filesystem::remove(actual);
    return "";
  }
  SavePng(screen, actual);
  std::ostringstream msg;
  msg << differing << " pixels differ from " << golden << ", first at (" << firstX << ", "
      << firstY << "); see " << actual;
  return msg.str();
}

}  // namespace qv::test
