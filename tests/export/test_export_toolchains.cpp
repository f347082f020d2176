// The exported sources built by the toolchains they are written for, with the files shipped
// in examples/ for their users: each Pascal form by Free Pascal with the Speaker unit and
// its caller, each C form by gcc with tone.c, dos.h and their callers. Run with the
// speaker's log on, the program must give the (frequency, ms) sequence of the walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/rig.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::pair<int, int>>;  // (frequency, milliseconds)

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

const std::string Examples = std::string(QV_SOURCE_DIR) + "/examples";

// Runs a shell command in a folder; its output goes to <folder>/<logName>.
int RunIn(const fs::path& folder, const std::string& command, const std::string& logName) {
  const std::string line =
      "cd '" + folder.string() + "' && (" + command + ") >" + logName + " 2>&1";
  return std::system(line.c_str());
}

Calls ReadCalls(const fs::path& log) {
  Calls calls;
  std::ifstream in(log);
  int freq, ms;
  while (in >> freq >> ms) calls.emplace_back(freq, ms);
  return calls;
}

std::string Describe(const Calls& calls) {
  std::ostringstream out;
  for (const auto& [freq, ms] : calls) out << "(" << freq << "," << ms << ")";
  return out.str();
}

// A tune with a rest, a repeat, a sharp, dotted notes and enough entries to wrap the
// pair tables over several lines, at a tempo that makes the durations round.
void BuildTune(Song& song) {
  AddNote(song, 4, '3', 200);
  AddRest(song, '$', 100);
  AddRepeatBegin(song);
  AddNote(song, -12, '4', 100, 20);
  AddNote(song, 11, 'z', 300);
  AddNote(song, -13, '1', 801, 40);
  AddRepeatEnd(song);
  for (int step = 12; step >= -12; step -= 2) AddNote(song, step, '5', 50);
  song.TempoFactor = 1.5;
}

class ToolchainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildTune(rig.ed.song);
    for (int i : ExportWalk(rig.ed.song))
      walk.emplace_back(rig.ed.song.Freq[i], ExportedDuration(rig.ed.song, i));
    ASSERT_GT(walk.size(), 14u);
  }

  // Writes the form and moves its file into a folder of its own.
  fs::path Export(const std::string& form, const std::string& file) {
    WriteForm(rig.ed, form);
    std::string folderName = "form_" + form;
    std::replace(folderName.begin(), folderName.end(), ' ', '_');
    const fs::path folder = rig.dir.path() / folderName;
    fs::create_directories(folder);
    fs::copy_file(rig.OutputPath(file), folder / file);
    return folder;
  }

  void Write(const fs::path& path, const std::string& text) { WriteFileBytes(path, text); }

  Rig rig;
  Calls walk;
};

// The shipped caller built in `folder` (units and program there, nothing in examples/),
// including the folder's tune.pas.
std::string Fpc(const fs::path& folder, const std::string& caller) {
  return "fpc -v0 -FE. -Fu" + Examples + " -Fi" + folder.string() + " " + Examples + "/" + caller;
}
// Runs a built player with the speaker's log on its standard output.
const char* Logged = "QV_SPEAKER_LOG=- ";

TEST_F(ToolchainTest, Pascal1ProcedureRunsTheWalk) {
  if (!Have("fpc")) GTEST_SKIP() << "fpc is not installed";
  const fs::path folder = Export("Pascal 1", "NoName.pas");
  fs::copy_file(folder / "NoName.pas", folder / "tune.pas");
  ASSERT_EQ(RunIn(folder, Fpc(folder, "play.pas"), "build.log"), 0)
      << ReadFileBytes(folder / "build.log");
  ASSERT_EQ(RunIn(folder, std::string(Logged) + "./play", "calls.log"), 0);
  EXPECT_EQ(ReadCalls(folder / "calls.log"), walk) << Describe(ReadCalls(folder / "calls.log"));
}

// The table with its MAX line moved in front, as its comment asks; optionally miscounted.
std::string TableInFrontOrder(const std::string& file, int countChange) {
  const auto maxAt = file.find("  MAX = ");
  std::string maxLine = file.substr(maxAt);
  std::string table = file.substr(0, maxAt);
  const auto constEnd = table.find("\r\n") + 2;
  if (countChange != 0) {
    const auto numberAt = maxLine.find_first_of("0123456789");
    const auto numberEnd = maxLine.find(';');
    const int count = std::stoi(maxLine.substr(numberAt, numberEnd - numberAt)) + countChange;
    maxLine = maxLine.substr(0, numberAt) + std::to_string(count) + maxLine.substr(numberEnd);
  }
  return table.substr(0, constEnd) + maxLine + table.substr(constEnd);
}

TEST_F(ToolchainTest, Pascal2TableCompilesOnlyWithItsCount) {
  if (!Have("fpc")) GTEST_SKIP() << "fpc is not installed";
  const fs::path folder = Export("Pascal 2", "NoName.pas");
  const std::string file = ReadFileBytes(folder / "NoName.pas");

  Write(folder / "tune.pas", TableInFrontOrder(file, +1));
  EXPECT_NE(RunIn(folder, Fpc(folder, "play_table.pas"), "wrong.log"), 0)
      << "a miscounted table compiled";

  Write(folder / "tune.pas", TableInFrontOrder(file, 0));
  ASSERT_EQ(RunIn(folder, Fpc(folder, "play_table.pas"), "build.log"), 0)
      << ReadFileBytes(folder / "build.log");
  ASSERT_EQ(RunIn(folder, std::string(Logged) + "./play_table", "calls.log"), 0);
  EXPECT_EQ(ReadCalls(folder / "calls.log"), walk) << Describe(ReadCalls(folder / "calls.log"));
}

// gcc in the dialect of the old compilers (functions without a type are int), with the
// shipped files on the include path.
const std::string Gcc = "gcc -std=gnu89 -I " + Examples + " -I . ";

TEST_F(ToolchainTest, CFormsRunTheWalk) {
  if (!Have("gcc")) GTEST_SKIP() << "gcc is not installed";
  const struct {
    const char* form;
    std::string build;
    bool leadingDelay;  // Turbo C opens with delay(0)
  } cases[] = {
      {"C ", "tune.c " + Examples + "/play.c", false},
      {"C array", Examples + "/play_table.c", false},
      {"Turbo C", "tune.c " + Examples + "/play.c", true},
  };
  for (const auto& c : cases) {
    const fs::path folder = Export(c.form, "NoName.c");
    fs::copy_file(folder / "NoName.c", folder / "tune.c");
    ASSERT_EQ(RunIn(folder, Gcc + c.build + " -o play", "build.log"), 0)
        << "form=" << c.form << "\n"
        << ReadFileBytes(folder / "build.log");
    ASSERT_EQ(RunIn(folder, std::string(Logged) + "./play", "calls.log"), 0) << "form=" << c.form;
    Calls expected = walk;
    if (c.leadingDelay) expected.insert(expected.begin(), {0, 0});
    const Calls calls = ReadCalls(folder / "calls.log");
    EXPECT_EQ(calls, expected) << "form=" << c.form << " calls=" << Describe(calls);
  }
}

TEST_F(ToolchainTest, CArrayWithAWrongCountFailsToCompile) {
  if (!Have("gcc")) GTEST_SKIP() << "gcc is not installed";
  const fs::path folder = Export("C array", "NoName.c");
  std::string file = ReadFileBytes(folder / "NoName.c");
  const auto at = file.find("#define MAX ") + 12;
  file = file.substr(0, at) + std::to_string(std::stoi(file.substr(at)) + 1) + "\r\n";
  Write(folder / "tune.c", file);
  EXPECT_NE(RunIn(folder, Gcc + Examples + "/play_table.c -o play", "build.log"), 0);
}

}  // namespace
}  // namespace qv::test
