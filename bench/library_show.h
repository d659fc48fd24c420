#pragma once
// The real program on a photo library named on its command line, as a user starts it: the start
// screen, one second a slide typed into its seconds box, Start, the first slide's scan and the
// first picture, then Esc; under a wrapper when one is given (strace holding every folder
// listing, as a slow network share does). Meanwhile the slideshow window is pinged as window
// managers ping a window they suspect of hanging (_NET_WM_PING), every 20 ms: the window's thread
// answers when its event loop runs, so the longest wait for an answer is the longest stall.

#include <QColor>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct LibraryRun {
    double startToPictureMs = -1;     // Start to the first picture on screen, the slide's second in
    double longestUnansweredMs = -1;  // the longest a ping waited, from Start to the picture
    double longestAfterFirstSlideMs = -1;  // the same for pings sent from `afterFirstSlideMs` on
    int pings = 0;                         // pings sent from Start to the picture
    double rssMb = -1;    // the program's resident memory with the first picture on screen
    std::string failure;  // empty when the run went as planned
};

LibraryRun runLibraryShow(const std::filesystem::path& program,
                          const std::filesystem::path& library, const std::filesystem::path& work,
                          const std::vector<std::string>& wrapper, const QColor& firstPicture,
                          double afterFirstSlideMs);

}  // namespace bench
