#include "decoder/worker_main.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "decoder/lockdown.h"
#include "decoder/protocol.h"
#include "formats/display_colours.h"

namespace lumora::decoder {
namespace {

int memoryCapArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--memory-cap-mb") {
            return std::atoi(argv[i + 1]);
        }
    }
    return 0;
}

// Any X client may have set the screen's profile, so it is parsed here, after the lock-down, and
// never in the program. A profile that does not parse leaves sRGB.
void takeScreenProfile(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--screen-profile") {
            formats::setDisplayProfile(profileFromMemfd(kScreenProfileFd));
            ::close(kScreenProfileFd);
            return;
        }
    }
}

// One request: decode, hand the pixels over, and tell whether the worker may go on.
bool serveOne(int socket, const DecodeFunction& decode) {
    Request request;
    int picture = -1;
    if (!receiveMessage(socket, &request, sizeof(request), picture)) {
        return false;
    }
    Reply reply;
    base::UniqueFd pixels;
    try {
        const base::Result<system::Picture> result =
            picture < 0 ? base::Failure{"no file came"}
                        : decode(picture, request.maxWidth, request.maxHeight);
        if (result.ok()) {
            const system::Picture& decoded = result.value();
            base::Result<base::UniqueFd> handed = pixelsToMemfd(decoded.image(), reply);
            reply.ok = handed.ok() ? 1 : 0;
            reply.naturalWidth = decoded.naturalWidth();
            reply.naturalHeight = decoded.naturalHeight();
            putText(reply.error, handed.error());
            pixels = std::move(handed).valueOr(base::UniqueFd());
        } else {
            putText(reply.error, result.error());
        }
    } catch (const std::bad_alloc&) {
        reply = Reply{};
        reply.memoryCapHit = 1;
        putText(reply.error, "out of memory");
    }
    if (picture >= 0) {
        ::close(picture);
    }
    const bool sent = sendMessage(socket, &reply, sizeof(reply), pixels.get());
    return sent && !reply.memoryCapHit;
}

}  // namespace

int runWorker(int argc, char** argv, const DecodeFunction& decode) {
    loadImagePlugins();
    capMemory(memoryCapArgument(argc, argv));
    const base::Result<> lock = lockDown();
    takeScreenProfile(argc, argv);
    Hello hello;
    hello.confined = lock.ok() ? 1 : 0;
    putText(hello.reason, lock.error());
    if (!sendMessage(kWorkerSocketFd, &hello, sizeof(hello), -1)) {
        return 1;
    }
    while (serveOne(kWorkerSocketFd, decode)) {
    }
    return 0;
}

}  // namespace lumora::decoder
