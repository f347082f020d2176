// F3: lists the melody files of LIB in name order, loads the chosen one and rebuilds Freq
// and Dur under the running configuration. A file that cannot be read leaves the Song be.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/layout.h"
#include "melodyfile/commands.h"
#include "melodyfile/format.h"
#include "platform/keyboard.h"

namespace qv {

namespace {

constexpr int ListedChars = 12;   // a ChoiceList entry holds at most this much
constexpr int MaxNameChars = 12;  // the Song's Name

struct Listed {
  std::string baseName;  // without the extension, in full
  std::string fileName;  // as the file system spells it
};

// The melody files of LIB in name order. Names the chooser cannot show in full are kept
// here in full, so the chosen entry opens the very file that was listed.
std::vector<Listed> FindMelodyFiles(Editor& ed) {
  std::vector<Listed> found;
  for (const SearchRec& rec : ed.host.files.FindAll("LIB\\*.TUN", attr::AnyFile)) {
    const auto dot = rec.Name.rfind('.');
    std::string base = rec.Name.substr(0, dot);
    if (base.empty()) continue;  // a file named by its extension alone has nothing to show
    found.push_back({std::move(base), rec.Name});
  }
  // The order of SortNames: by character code, a prefix before the longer name.
  std::stable_sort(found.begin(), found.end(),
                   [](const Listed& a, const Listed& b) { return a.baseName < b.baseName; });
  return found;
}

NoteRecord ToNoteRecord(const melody::MelodyRecord& r) {
  return NoteRecord{r.Step, r.Y, static_cast<char>(r.Kind), r.OctaveCode};
}

void ShowFileTempo(Editor& ed) {
  const int count = std::clamp<int>(ed.config.TempoCount, 0, MaxTempos);
  for (int k = 1; k <= count; ++k) {
    if (ed.config.TempoList[k].Factor == ed.song.TempoFactor) {
      ShowTempoName(ed, ed.config.TempoList[k].Name);
      return;
    }
  }
}

}  // namespace

void SortNames(Editor& ed, int n) {
  auto& names = ed.ChoiceList;
  n = std::min(n, MaxChoices);
  bool swapped = true;
  for (int p = 1; p <= n - 1 && swapped; ++p) {
    swapped = false;
    for (int j = 1; j <= n - p; ++j) {
      if (names[j] > names[j + 1]) {
        std::swap(names[j], names[j + 1]);
        swapped = true;
      }
    }
  }
}

MelodyRead ReadMelodyFile(Editor& ed, const DosFiles& files, std::string_view dosPath,
                          const std::string& baseName) {
  RecordReader reader;
  if (reader.Open(files, dosPath) != 0) return MelodyRead::CannotOpen;
  const long long records = reader.RecordCount();
  Record5 bytes{};
  if (records < 2 || reader.Read(bytes) != 0) return MelodyRead::NotForThisVersion;
  const melody::MelodyRecord header = melody::Unpack(bytes);
  if (header.Y != melody::VersionMark) {
    // The refused file's name stays, so that F2 proposes it.
    ed.song.Name = baseName.substr(0, MaxNameChars);
    return MelodyRead::NotForThisVersion;
  }

  // Read everything before touching the Song, so a read error leaves it whole.
  const long long noteRecords = records - 2;
  const int count = static_cast<int>(std::min<long long>(noteRecords, MaxNotes));
  std::vector<melody::MelodyRecord> notes(static_cast<std::size_t>(count));
  for (auto& note : notes) {
    if (reader.Read(bytes) != 0) return MelodyRead::CannotOpen;
    note = melody::Unpack(bytes);
  }
  for (long long skipped = count; skipped < noteRecords; ++skipped) {
    if (reader.Read(bytes) != 0) return MelodyRead::CannotOpen;
  }
  if (reader.Read(bytes) != 0) return MelodyRead::CannotOpen;
  const melody::MelodyRecord trailer = melody::Unpack(bytes);
  reader.Close();

  Song& song = ed.song;
  song.Name = baseName.substr(0, MaxNameChars);
  song.Count = static_cast<std::int16_t>(count);
  for (int i = 1; i <= count; ++i) {
    melody::MelodyRecord r = notes[i - 1];
    r.Y = static_cast<std::int16_t>(melody::DecodeY(r.Y));
    song.Notes[i] = ToNoteRecord(r);
    song.Freq[i] = static_cast<std::int16_t>(StepFrequency(r.Step, OctaveFactorOf(r.OctaveCode)));
    song.Dur[i] =
        static_cast<std::int16_t>(KindDuration(static_cast<char>(r.Kind), ed.config.NoteDurations));
  }
  song.Notes[0] = ToNoteRecord(trailer);
  song.TempoFactor = trailer.Y / 100.0;
  return noteRecords > count ? MelodyRead::Shortened : MelodyRead::Loaded;
}

void LoadMelody(Editor& ed) {
  const std::vector<Listed> found = FindMelodyFiles(ed);
  if (found.empty()) {
    ShowMessage(ed, "No files!");
    return;
  }
  if (ed.state.HelpOn) HelpLoading(ed);

  // The list has a hundred places: the first hundred names in name order are offered.
  const int n = std::min<int>(static_cast<int>(found.size()), MaxChoices);
  for (int k = 1; k <= n; ++k) ed.ChoiceList[k] = found[k - 1].baseName.substr(0, ListedChars);
  const int index = ListChooser(ed, ed.ChoiceList, n);
  if (ed.ChosenName.empty() || index < 1 || index > n) return;
  if (!ed.state.SavedFlag && !AskYesNo(ed, "Load new file")) return;

  const Listed& chosen = found[index - 1];
  const MelodyRead result =
      ReadMelodyFile(ed, ed.host.files, "LIB\\" + chosen.fileName, chosen.baseName);
  if (result == MelodyRead::CannotOpen) {
    ShowMessage(ed, "Cannot open the file!");
    return;
  }
  if (result == MelodyRead::NotForThisVersion) {
    ShowMessage(ed, "This file is not for v1.6!");
    return;
  }

  ed.state.PrevX = FirstColumnX;
  ed.state.Cursor = 0;
  ed.state.Page = 1;
  ShowPage(ed);
  DrawStatusLine(ed);
  ShowFileTempo(ed);
  ed.state.SavedFlag = true;
  if (result == MelodyRead::Shortened) {
    // The Song has room for MaxNotes entries: the rest of the file is left out, and the
    // Song counts as changed so that nothing is overwritten or lost without a question.
    ShowMessage(ed, "Only the first 800 notes loaded!");
    ed.state.SavedFlag = false;
  }
  if (ed.state.HelpOn) ShowKeyLegend(ed);
}

}  // namespace qv
