// The WAV form's sound: the samples F4 sends to the speaker, and their WAV file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/song.h"

namespace qv {

// Every entry of F4's play order through the speaker's tone generator, from a fresh phase:
// the very samples the window's speaker plays for F4.
std::vector<std::int16_t> SongSamples(const Song& song);

// A WAV file (PCM, signed 16-bit, mono, at the tone generator's rate) holding the samples.
// False when the encoder refuses.
bool EncodeWav(const std::vector<std::int16_t>& samples, std::string& bytes);

}  // namespace qv
