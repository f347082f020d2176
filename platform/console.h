// The text console: lines of text before graphics start and after they end, and one key
// read without echo (qv2tun's question).
#pragma once

#include <string_view>

namespace qv {

class Console {
 public:
  virtual ~Console() = default;
  virtual void Write(std::string_view text) = 0;
  void WriteLine(std::string_view text) {
    Write(text);
    Write("\n");
  }
  virtual int ReadKeyNoEcho() = 0;  // one character; -1 at end of input
};

}  // namespace qv
