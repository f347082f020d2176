// The headless host: a speaker that logs on a virtual clock and never sleeps, a keyboard
// that plays a script, a console that captures, and a display that only pretends.
#include "platform/headless.h"

#include <utility>

namespace qv {

void RecordingSpeaker::Sound(int freqHz) {
  freq_ = freqHz;
  changes_.push_back({clock_.nowMs, freqHz});
}

void RecordingSpeaker::NoSound() {
  Sound(0);
}

void RecordingSpeaker::Delay(int durationMs) {
  if (durationMs < 0) durationMs = 0;
  tones_.push_back({clock_.nowMs, freq_, durationMs});
  clock_.nowMs += durationMs;
}

void RecordingSpeaker::Clear() {
  changes_.clear();
  tones_.clear();
}

void ScriptedKeyboard::Type(std::string_view chars) {
  for (char c : chars) keys_.push_back({clock_.nowMs, static_cast<unsigned char>(c)});
}

void ScriptedKeyboard::TypeExt(int scanCode) {
  keys_.push_back({clock_.nowMs, 0});
  keys_.push_back({clock_.nowMs, scanCode});
}

void ScriptedKeyboard::TypeAt(long long timeMs, int ch) {
  keys_.push_back({timeMs, ch});
}

void ScriptedKeyboard::TypeExtAt(long long timeMs, int scanCode) {
  keys_.push_back({timeMs, 0});
  keys_.push_back({timeMs, scanCode});
}

int ScriptedKeyboard::ReadKey() {
  if (keys_.empty()) throw ScriptExhausted();
  const Key key = keys_.front();
  keys_.pop_front();
  // Waiting for a key that arrives later moves the clock to its arrival.
  if (key.timeMs > clock_.nowMs) clock_.nowMs = key.timeMs;
  return key.ch;
}

bool ScriptedKeyboard::KeyPressed() {
  return !keys_.empty() && keys_.front().timeMs <= clock_.nowMs;
}

int CapturingConsole::ReadKeyNoEcho() {
  if (inputPos_ >= input_.size()) return -1;
  return static_cast<unsigned char>(input_[inputPos_++]);
}

bool HeadlessDisplay::Open(std::string& errorMessage) {
  if (!refuse_.empty()) {
    errorMessage = refuse_;
    return false;
  }
  open_ = true;
  return true;
}

HeadlessHost::HeadlessHost(std::filesystem::path workDir)
    : files(std::move(workDir)), host_{screen, display, speaker, keyboard, console, files} {}

}  // namespace qv
