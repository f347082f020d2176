// The Data File form (chooser of existing data files, "New File!", appending, Name put
// back, refusals) and the SPKR.SYS form (scaled durations, 126/127 split, long series).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "export/forms.h"
#include "support/rig.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

int CountLines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(SpeakerSys, DurationIsScaledThenRounded) {
  const struct {
    int dur;
    double tempo;
    int s;
  } cases[] = {{200, 1.0, 3},   {100, 1.0, 2}, {30, 1.0, 0}, {200, 1.5, 5},
               {1000, 1.0, 15}, {34, 1.0, 1},  {33, 1.0, 0}};
  for (const auto& c : cases) {
    Song song;
    AddNote(song, 4, '3', c.dur);
    song.TempoFactor = c.tempo;
    EXPECT_EQ(SpeakerDuration(song, 1), c.s) << "dur=" << c.dur << " tempo=" << c.tempo;
  }
}

TEST(SpeakerSys, WritesFrequencyAndScaledDurationPerLine) {
  Rig rig;
  AddNote(rig.ed.song, 4, '3', 200);
  AddRest(rig.ed.song, '$', 100);
  WriteForm(rig.ed, "SPKR.SYS");
  EXPECT_EQ(rig.Output("NoName.spk"), "392,3;\r\n0,2;\r\n");
}

TEST(SpeakerSys, EmptySongGivesAnEmptyFile) {
  Rig rig;
  WriteForm(rig.ed, "SPKR.SYS");
  EXPECT_TRUE(fs::exists(rig.OutputPath("NoName.spk")));
  EXPECT_EQ(rig.Output("NoName.spk"), "");
}

TEST(SpeakerSys, SplitsAfter126ThenEvery127) {
  const struct {
    int notes;
    bool repeatAll;  // a RepeatEnd at the end doubles what is written
    std::vector<std::pair<const char*, int>> files;  // file and its line count
  } cases[] = {
      {126, false, {{"NoName.spk", 126}}},
      {127, false, {{"NoName.spk", 126}, {"NoName.sp2", 1}}},
      {253, false, {{"NoName.spk", 126}, {"NoName.sp2", 127}}},
      {254, false, {{"NoName.spk", 126}, {"NoName.sp2", 127}, {"NoName.sp3", 1}}},
      // 1142 fit the digits 2..9; beyond them the parts are named .s10, .s11 ...
      {571, true, {{"NoName.spk", 126}, {"NoName.sp9", 127}}},
      {572, true, {{"NoName.sp9", 127}, {"NoName.s10", 2}}},
      {799,
       true,
       {{"NoName.sp9", 127}, {"NoName.s10", 127}, {"NoName.s12", 127}, {"NoName.s13", 75}}},
  };
  for (const auto& c : cases) {
    Rig rig;
    for (int k = 0; k < c.notes; ++k) AddNote(rig.ed.song, k % 2 == 0 ? 4 : 2, '3', 200);
    if (c.repeatAll) AddRepeatEnd(rig.ed.song);
    WriteForm(rig.ed, "SPKR.SYS");
    for (const auto& [file, lines] : c.files) {
      EXPECT_EQ(CountLines(rig.Output(file)), lines) << "notes=" << c.notes << " file=" << file;
    }
    // No entry lost, none written twice: the whole series read in order is the walk.
    std::string all, expected;
    for (int part = 1; fs::exists(rig.OutputPath("NoName" + SpeakerFileExtension(part))); ++part) {
      all += rig.Output("NoName" + SpeakerFileExtension(part));
    }
    for (int i : ExportWalk(rig.ed.song)) {
      expected += std::to_string(rig.ed.song.Freq[i]) + ",3;\r\n";
    }
    EXPECT_EQ(all, expected) << "notes=" << c.notes;
    EXPECT_FALSE(fs::exists(rig.OutputPath("NoName.sp1"))) << "notes=" << c.notes;
  }
}

// Data File: keys for the data-file chooser (and the name prompt) are scripted.
class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddNote(rig.ed.song, 4, '3', 200);
    AddRest(rig.ed.song, '$', 100);
    rig.ed.song.Name = "TUNE";
    fs::create_directory(rig.dir.path() / "OUTPUT");
  }
  void Enter() { rig.hh.keyboard.Type("\r"); }
  void Down() { rig.hh.keyboard.TypeExt(scan::Down); }
  void MakeFile(const std::string& name, const std::string& bytes) {
    WriteFileBytes(rig.OutputPath(name), bytes);
  }
  bool Beeped() const { return !rig.hh.speaker.Tones().empty(); }

  Rig rig;
};

TEST_F(DataFileTest, NewFileWithTheOfferedNameTwiceGivesTwoIdenticalLines) {
  Enter();  // "New File!" (the list holds it alone)
  Enter();  // the offered name, TUNE
  WriteForm(rig.ed, "Data File");
  EXPECT_EQ(rig.ed.ChoiceList[1], "New File!");
  Enter();  // now the list holds "New File!" and TUNE
  Enter();
  WriteForm(rig.ed, "Data File");
  EXPECT_EQ(rig.Output("TUNE.dat"), "TUNE 392 200 0 100\r\nTUNE 392 200 0 100\r\n");
  EXPECT_EQ(rig.ed.song.Name, "TUNE");
  EXPECT_EQ(rig.hh.keyboard.Pending(), 0u);
}

TEST_F(DataFileTest, ChosenDataFileIsAppendedToAndNameRestored) {
  MakeFile("Songs.DAT", "OLD 1 2\r\n");
  Down();
  Enter();  // "Songs"
  rig.ed.song.TempoFactor = 1.5;
  WriteForm(rig.ed, "Data File");
  EXPECT_EQ(rig.ed.ChoiceList[2], "Songs");
  EXPECT_EQ(rig.Output("Songs.DAT"), "OLD 1 2\r\nTUNE 392 300 0 150\r\n");
  const auto files =
      std::distance(fs::directory_iterator(rig.dir.path() / "OUTPUT"), fs::directory_iterator());
  EXPECT_EQ(files, 1);  // the existing file, found whatever its letter case
  EXPECT_EQ(rig.ed.song.Name, "TUNE");
  EXPECT_TRUE(rig.InWorkFolder());
}

TEST_F(DataFileTest, LongBaseNameIsUsedWhole) {
  MakeFile("collection12.dat", "");
  Down();
  Enter();
  WriteForm(rig.ed, "Data File");
  EXPECT_EQ(rig.ed.ChosenName, "collection");  // the chooser keeps ten characters
  EXPECT_EQ(rig.Output("collection12.dat"), "TUNE 392 200 0 100\r\n");
  EXPECT_FALSE(fs::exists(rig.OutputPath("collection.dat")));
}

TEST_F(DataFileTest, NewFileWithATypedNameAndAnEmptySong) {
  rig.ed.song.Count = 0;
  Enter();
  rig.hh.keyboard.Type("mix\r");
  WriteForm(rig.ed, "Data File");
  EXPECT_EQ(rig.Output("mix.dat"), "TUNE\r\n");
  EXPECT_EQ(rig.ed.song.Name, "TUNE");
}

TEST_F(DataFileTest, CancelsWriteNothing) {
  const struct {
    const char* name;
    std::string keys;
  } cases[] = {
      {"Esc in the list", "\x1b"},
      {"bad name at the prompt", "\r!"},
  };
  for (const auto& c : cases) {
    rig.hh.keyboard.Type(c.keys);
    WriteForm(rig.ed, "Data File");
    EXPECT_TRUE(fs::is_empty(rig.dir.path() / "OUTPUT")) << "case: " << c.name;
    EXPECT_EQ(rig.ed.song.Name, "TUNE") << "case: " << c.name;
    EXPECT_TRUE(rig.InWorkFolder()) << "case: " << c.name;
  }
}

TEST_F(DataFileTest, NameErasedToNothingIsRefused) {
  Enter();                       // "New File!"
  rig.hh.keyboard.Type("\b\r");  // the offered name cleared, then Enter
  WriteForm(rig.ed, "Data File");
  EXPECT_TRUE(fs::is_empty(rig.dir.path() / "OUTPUT")) << "no file named \".dat\" alone";
  EXPECT_TRUE(Beeped());
  EXPECT_EQ(rig.ed.song.Name, "TUNE");
  EXPECT_TRUE(rig.InWorkFolder());
}

TEST_F(DataFileTest, FolderNamedLikeADataFileIsRefused) {
  fs::create_directory(rig.OutputPath("box.dat"));
  Down();
  Enter();  // "box"
  WriteForm(rig.ed, "Data File");
  EXPECT_TRUE(fs::is_empty(rig.OutputPath("box.dat")));
  EXPECT_TRUE(Beeped());
  EXPECT_EQ(rig.ed.song.Name, "TUNE");
  EXPECT_TRUE(rig.InWorkFolder());
  // The program goes on: the next output works.
  Enter();  // "New File!"
  Enter();  // TUNE
  WriteForm(rig.ed, "Data File");
  EXPECT_EQ(rig.Output("TUNE.dat"), "TUNE 392 200 0 100\r\n");
}

TEST_F(DataFileTest, MoreThan99DataFilesKeepToTheChoosersHundredPlaces) {
  for (int k = 0; k < 120; ++k) MakeFile("d" + std::to_string(k) + ".dat", "");
  for (int k = 0; k < 16; ++k) rig.hh.keyboard.TypeExt(scan::PgDn);
  for (int k = 0; k < 3; ++k) Down();
  Enter();  // entry 100: row 4 of page 17, the last place
  WriteForm(rig.ed, "Data File");
  int written = 0;
  std::string chosen;
  for (const auto& entry : fs::directory_iterator(rig.dir.path() / "OUTPUT")) {
    if (fs::file_size(entry.path()) > 0) {
      ++written;
      chosen = entry.path().stem().string();
    }
  }
  EXPECT_EQ(written, 1);
  EXPECT_EQ(chosen, rig.ed.ChoiceList[100]);
  EXPECT_EQ(rig.ed.song.Name, "TUNE");
}

}  // namespace
}  // namespace qv::test
