// The slide tick: refill the playlist at its end, write the captions, then load, fit and show
// the next picture, and start decoding the one after it.

#include <exception>
#include <optional>

#include "playlist/module1.h"
#include "slideshow/frm_main.h"

namespace lumora::slideshow {

void FrmMain::Timer1_Timer() {
    if (!loaded_) {
        return;
    }
    auto keep = shared_from_this();  // pending events may unload the window meanwhile
    if (position::pastEnd(slideIndex, files.count()) && !refillPlaylist()) {
        return;
    }
    imgPictures.setStretch(false);
    if (flag::isSet(showProgress)) {
        status_.show(progressCaption(slideIndex));
    } else {
        status_.hide();
    }
    if (flag::isSet(showFilename)) {
        showFilenameLabel();
    } else {
        lblFilename.setVisible(false);
    }
    calcDuration();
    imgPictures.setVisible(false);
    showPicture();
}

// Scans the chooser's selected folder onto the end of the playlist; the show starts over from
// the first entry. A failed scan leaves a notice in the status label until the next tick, which
// shows the first entry, or tries again while the playlist is empty.
bool FrmMain::refillPlaylist() {
    const base::Result<std::string> choice = host_.selectedFolder();
    if (!loaded_ || platform_.programEnd.ended()) {
        return false;  // a key handled while the chooser loaded ended this show
    }
    std::string failure = choice.error();
    if (choice.ok()) {
        const base::Result<> scan = playlist::Module1::scanFolders(choice.value(), host_.fileList(),
                                                                   files, host_.listFilePath());
        position::restart(slideIndex);  // a scan that failed half-way may have appended entries
        if (scan.ok()) {
            return true;
        }
        failure = scan.error();
    }
    status_.show(failure);
    return false;
}

// The picture comes from the decode ahead, or is decoded now; one that takes longer than the
// slide's patience finishes the slide when it arrives (slideDecoded), the picture hidden meanwhile.
void FrmMain::showPicture() {
    const std::string entry = files.entry(slideIndex);
    const system::Screen& screen = platform_.screen;
    system::PicturePrefetcher::SlidePicture got =
        prefetcher.forSlide(entry, screen.toDevicePixels(screen.widthTwips),
                            screen.toDevicePixels(screen.heightTwips), decodePatience);
    if (got.pending) {
        pendingSlide_ = entry;
        return;
    }
    pendingSlide_.reset();
    finishSlide(entry, std::move(got.result));
}

void FrmMain::slideDecoded() {
    if (!loaded_ || !pendingSlide_) {
        return;
    }
    auto keep = shared_from_this();
    const system::Screen& screen = platform_.screen;
    system::PicturePrefetcher::SlidePicture got = prefetcher.forSlide(
        *pendingSlide_, screen.toDevicePixels(screen.widthTwips),
        screen.toDevicePixels(screen.heightTwips), std::chrono::milliseconds(0));
    if (got.pending) {
        return;
    }
    const std::string entry = *pendingSlide_;
    pendingSlide_.reset();
    finishSlide(entry, std::move(got.result));
}

void FrmMain::finishSlide(const std::string& entry, system::LoadResult loaded) {
    if (!loaded.ok) {
        showUnreadableNotice(entry);
    }
    imgPictures.setPicture(std::move(loaded.picture));
    try {
        fitPicture();
        imgPictures.setVisible(true);
        position::step(slideIndex);
    } catch (const std::exception&) {
        showFallbackDisplay();
    }
    prefetchNext();
}

// The next tick shows slideIndex, or starts over from the first entry past the end.
// A skip key moves the show on: a slide still waiting for its picture no longer does.
void FrmMain::prefetchNext() {
    pendingSlide_.reset();
    if (!loaded_) {
        return;
    }
    const system::Screen& screen = platform_.screen;
    prefetcher.prefetch(files.entry(position::nextToShow(slideIndex, files.count())),
                        screen.toDevicePixels(screen.widthTwips),
                        screen.toDevicePixels(screen.heightTwips));
}

void FrmMain::showUnreadableNotice(const std::string& entry) {
    status_.show(entry + " was unreadable!");
    position::step(slideIndex);
    startLabelTimer();
}

// When fitting fails the picture is stretched over the whole screen.
void FrmMain::showFallbackDisplay() {
    const system::Screen& screen = platform_.screen;
    imgPictures.setHeight(screen.heightTwips);
    imgPictures.setWidth(screen.widthTwips);
    imgPictures.move(0, 0);
    imgPictures.setVisible(true);
    position::step(slideIndex);
    position::wrapAtEnd(slideIndex, files.count());
}

}  // namespace lumora::slideshow
