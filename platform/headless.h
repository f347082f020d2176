// The headless host: the same services as the window, for tests and tools. A virtual
// clock that only the speaker's Delay advances, a recording speaker, a scripted keyboard
// that fails a test reading past its script, a capturing console and a display that
// opens (or refuses to, on request).
#pragma once

#include <deque>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace qv {

struct VirtualClock {
  long long nowMs = 0;
};

class RecordingSpeaker : public Speaker {
 public:
  struct Change {  // every Sound/NoSound call: the frequency from then on (0 = silent)
    long long timeMs;
    int freqHz;
  };
  struct Tone {  // every Delay: what sounded, from when, for how long
    long long startMs;
    int freqHz;
    int durationMs;
  };
  explicit RecordingSpeaker(VirtualClock& clock) : clock_(clock) {}

  void Sound(int freqHz) override;
  void NoSound() override;
  void Delay(int durationMs) override;

  const std::vector<Change>& Changes() const { return changes_; }
  const std::vector<Tone>& Tones() const { return tones_; }
  int CurrentFreq() const { return freq_; }
  void Clear();

 private:
  VirtualClock& clock_;
  int freq_ = 0;
  std::vector<Change> changes_;
  std::vector<Tone> tones_;
};

// Thrown when a program reads a key its script does not hold: the test fails instead of
// hanging.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("keyboard script exhausted") {}
};

class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(VirtualClock& clock) : clock_(clock) {}

  void Type(std::string_view chars);      // plain characters, available at once
  void TypeExt(int scanCode);             // 0 followed by the scan code
  void TypeAt(long long timeMs, int ch);  // one character that arrives at a virtual time
  void TypeExtAt(long long timeMs, int scanCode);
  std::size_t Pending() const { return keys_.size(); }

  int ReadKey() override;  // waits (moves the clock) for a timed key; throws ScriptExhausted
  bool KeyPressed() override;

 private:
  struct Key {
    long long timeMs;
    int ch;
  };
  VirtualClock& clock_;
  std::deque<Key> keys_;
};

class CapturingConsole : public Console {
 public:
  void Write(std::string_view text) override { output_ += text; }
  int ReadKeyNoEcho() override;
  void SetInput(std::string input) { input_ = std::move(input); }
  const std::string& Output() const { return output_; }

 private:
  std::string output_;
  std::string input_;
  std::size_t inputPos_ = 0;
};

class HeadlessDisplay : public Display {
 public:
  bool Open(std::string& errorMessage) override;
  void Close() override { open_ = false; }
  void RefuseOpen(std::string message) { refuse_ = std::move(message); }
  bool IsOpen() const { return open_; }

 private:
  std::string refuse_;
  bool open_ = false;
};

// Everything a headless run needs, wired together; files live under workDir.
class HeadlessHost {
 public:
  explicit HeadlessHost(std::filesystem::path workDir);
  Host& host() { return host_; }

  Screen screen;
  HeadlessDisplay display;
  VirtualClock clock;
  RecordingSpeaker speaker{clock};
  ScriptedKeyboard keyboard{clock};
  CapturingConsole console;
  DosFiles files;

 private:
  Host host_;
};

}  // namespace qv
