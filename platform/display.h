// Opening and closing the graphics screen (the window on a desktop host).
#pragma once

#include <string>

namespace qv {

class Display {
 public:
  virtual ~Display() = default;
  // Opens the 640 x 200 screen. On failure, returns false and sets the graphics layer's
  // message for it (one line).
  virtual bool Open(std::string& errorMessage) = 0;
  virtual void Close() = 0;
};

}  // namespace qv
