// Shared helpers for the tests: temporary working folders and golden screenshots.
#pragma once

#include <filesystem>
#include <string>

#include "platform/screen.h"

namespace qv::test {

// A fresh empty folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// Compares the screen with tests/golden/<name>.png pixel for pixel. A missing golden is
// written (and the comparison fails, so a person looks at it) unless QV_UPDATE_GOLDEN=1,
// in which case every golden is rewritten. A mismatch writes <name>-ACTUAL.png beside it.
// Returns an empty string on a match, else what went wrong.
std::string CompareGolden(const Screen& screen, const std::string& name);

}  // namespace qv::test
