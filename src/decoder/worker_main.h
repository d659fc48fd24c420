#pragma once
// The decoder worker's side: it gets open picture files over its socket, decodes each one and
// sends the pixels back, until the program closes the socket. The program starts it, confined,
// when a slideshow starts; a worker that dies, stalls or outgrows its memory is replaced.

#include <functional>

#include "base/result.h"
#include "system/picture.h"

namespace lumora::decoder {

// What the worker does with one open picture file; the real one is formats::decodePictureFile.
using DecodeFunction =
    std::function<base::Result<system::Picture>(int fd, int maxWidth, int maxHeight)>;

// The whole worker program: reads its memory cap from `--memory-cap-mb N`, loads the plugins,
// locks down, takes the screen's profile from kScreenProfileFd when `--screen-profile` says it
// is there, greets the program (the greeting tells whether the lock-down holds) and serves
// requests on kWorkerSocketFd until the socket closes. Returns the exit status.
int runWorker(int argc, char** argv, const DecodeFunction& decode);

}  // namespace lumora::decoder
