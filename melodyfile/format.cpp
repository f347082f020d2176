// The melody file record layout, shared by qv and qv2tun: packing records little-endian,
// the stored Y scale and the stored tempo.
#include "melodyfile/format.h"

#include <cmath>

namespace qv::melody {

Record5 Pack(const MelodyRecord& record) {
  const auto y = static_cast<std::uint16_t>(record.Y);
  return {static_cast<std::uint8_t>(record.Step), static_cast<std::uint8_t>(y & 0xFF),
          static_cast<std::uint8_t>(y >> 8), record.Kind, record.OctaveCode};
}

MelodyRecord Unpack(const Record5& bytes) {
  MelodyRecord record;
  record.Step = static_cast<std::int8_t>(bytes[0]);
  record.Y = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[1] | (bytes[2] << 8)));
  record.Kind = bytes[3];
  record.OctaveCode = bytes[4];
  return record;
}

MelodyRecord UnpackVersion15(const Record5& bytes) {
  return Unpack({bytes[0], bytes[2], bytes[3], bytes[4], 0});
}

// C++ division truncates toward zero, as the file's own div does.
int EncodeY(int y) {
  return (y - 60) / 5 * 8 + 100;
}

int DecodeY(int stored) {
  return (stored - 100) / 8 * 5 + 60;
}

std::int16_t StoredTempo(double tempoFactor) {
  const double stored = std::round(tempoFactor * 100.0);  // halves away from zero
  if (!(stored >= -32768.0)) return -32768;               // NaN too: never undefined
  if (stored > 32767.0) return 32767;
  return static_cast<std::int16_t>(stored);
}

}  // namespace qv::melody
