// qv2tun: conversion of version 1.5 .QV melody files into version 1.6 .TUN files.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dosfiles.h"

namespace qv {

void ConvertFile(DosFiles& files, Console& console, std::string name);
// The whole program over its arguments (without the program name); returns the exit code.
int RunQv2Tun(DosFiles& files, Console& console, const std::vector<std::string>& args);

}  // namespace qv
