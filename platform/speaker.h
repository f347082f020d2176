// The PC loudspeaker and the program's clock: a tone of a frequency, silence, and a wait.
#pragma once

namespace qv {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Sound(int freqHz) = 0;  // 0 is silence; a change takes effect at once
  virtual void NoSound() = 0;
  virtual void Delay(int durationMs) = 0;  // returns when the time has (nearly) been played
};

}  // namespace qv
