#pragma once
// The decoder worker's confinement, set once before it reads its first picture: every image
// plugin loaded, a memory cap, and a seccomp filter that refuses opening files, making sockets,
// running programs and gaining privileges. What is already open (the socket, the pictures handed
// over) keeps working.

#include "base/result.h"

namespace lumora::decoder {

// Loads every image format plugin now, while files can still be opened.
void loadImagePlugins();

// Caps the worker's memory at `megabytes` (address space; in sanitizer builds, whose shadow
// memory rules out an address-space cap, resident memory checked by a watchdog thread). A
// worker past its cap fails its allocations or ends with kMemoryCapExit.
constexpr int kMemoryCapExit = 3;
void capMemory(int megabytes);

// A failure says why the kernel refused.
base::Result<> lockDown();

}  // namespace lumora::decoder
