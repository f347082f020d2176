// qv2tun: conversion of version 1.5 .QV melody files into version 1.6 .TUN files.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dosfiles.h"

namespace qv {

// False when the file could not be converted; a target kept by an "N" answer is no failure.
bool ConvertFile(DosFiles& files, Console& console, std::string name);
// The conversions of the names given (none: the usage text). Exit code 0 when every file
// was converted or knowingly kept, 1 when any failed.
int RunQv2Tun(DosFiles& files, Console& console, const std::vector<std::string>& names);
// The whole program over its arguments (without the program name): --help, --version and
// the names to convert; returns the exit code.
int RunQv2TunCommandLine(DosFiles& files, Console& console, const std::vector<std::string>& args);

}  // namespace qv
