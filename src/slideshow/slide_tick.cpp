// The slide tick: refill the playlist at its end, write the captions, then load, fit and show
// the next picture, and start decoding the one after it.

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>

#include "slideshow/decimal_text.h"
#include "slideshow/frm_main.h"
#include "system/events.h"

namespace lumora::slideshow {

void FrmMain::Timer1_Timer() {
    if (!state_.effects().tickShowsSlide) {
        return;  // unloaded, or the slide still waits for its picture or its scan, which finish it
    }
    auto keep = shared_from_this();  // pending events may unload the window meanwhile
    if (position::pastEnd(slideIndex, files.count())) {
        refillPlaylist();
        return;
    }
    showSlide();
}

// The captions, then the picture at slideIndex.
void FrmMain::showSlide() {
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

// Scans the chooser's selected folder onto the end of the playlist, off the window's thread; the
// slide waits for it and then starts over from the first entry. A failed scan leaves a notice in
// the status label until the next tick, which shows the first entry, or tries again while the
// playlist is empty.
void FrmMain::refillPlaylist() {
    const base::Result<std::string> choice = host_.selectedFolder();
    if (!loaded() || platform_.programEnd.ended()) {
        return;  // a key handled while the chooser loaded ended this show
    }
    if (!choice.ok()) {
        status_.show(choice.error());
        return;
    }
    listingTicks_ = 0;
    state_.waitForListing();
    applyState();
    listing.start(choice.value(), host_.listFilePath(), playlistBound, [weak = weak_from_this()] {
        system::postToWindowThread([weak] {
            if (const std::shared_ptr<FrmMain> alive = weak.lock()) {
                alive->listingArrived();
            }
        });
    });
    if (listing.waitFor(listingPatience)) {
        listingArrived();
    }
}

// The scan ended: its pictures join the playlist, or take its place when they would carry it past
// its bound; the chooser's file list is left at the last folder it listed, and the slide goes on
// from the first entry.
void FrmMain::listingArrived() {
    if (!state_.waitingForListing()) {
        return;
    }
    std::optional<PlaylistListing::Outcome> outcome = listing.take();
    if (!outcome) {
        return;
    }
    auto keep = shared_from_this();
    state_.listingEnded();
    applyState();
    if (refill::startsAfresh(files.count(), outcome->files.count(), playlistBound)) {
        files = std::move(outcome->files);  // the old passes go, so memory stays bounded
    } else {
        files.appendAll(std::move(outcome->files));  // moved, not copied: the window's thread
    }
    if (!outcome->File1.path().empty()) {
        host_.fileList().adopt(std::move(outcome->File1));
    }
    position::restart(slideIndex);  // a scan that failed half-way may have appended entries
    if (!outcome->result.ok()) {
        status_.show(outcome->result.error());
        return;
    }
    showSlide();
}

void FrmMain::abandonListing() {
    listing.abandon();
    state_.listingEnded();
    applyState();
}

// A scan that takes long says how far it has got.
void FrmMain::listingTimer_Timer() {
    if (++listingTicks_ * kListingProgressMs < kListingQuietMs) {
        return;
    }
    status_.show("Looking for pictures: " + groupedDecimalText(listing.picturesFound()) + " found");
}

// The picture comes from the decode ahead, or is decoded now; one that takes longer than the
// slide's patience finishes the slide when it arrives, the picture hidden meanwhile.
void FrmMain::showPicture() {
    const std::string entry = files.entry(slideIndex);
    if (entry.empty()) {
        finishSlide(entry, system::Picture());  // an empty playlist: nothing to show, no notice
        return;
    }
    std::optional<base::Result<system::Picture>> got =
        prefetcher.waitFor(slideRequest(entry), decodePatience);
    if (!got) {
        startWaiting(entry);
        return;
    }
    finishSlide(entry, std::move(*got));
}

system::PicturePrefetcher::Request FrmMain::slideRequest(const std::string& entry) const {
    const system::Screen& screen = platform_.screen;
    return {entry, screen.toDevicePixels(screen.widthTwips),
            screen.toDevicePixels(screen.heightTwips)};
}

void FrmMain::startWaiting(const std::string& entry) {
    state_.waitForPicture(entry);
    applyState();
}

// Told for every decode that finished, the ones ahead included, on the window's thread.
void FrmMain::pictureArrived() {
    const std::string* waiting = state_.waitingFor();
    if (!waiting) {
        return;
    }
    auto keep = shared_from_this();
    std::optional<base::Result<system::Picture>> got =
        prefetcher.takeIfReady(slideRequest(*waiting));
    if (got) {
        const std::string entry = *waiting;
        finishSlide(entry, std::move(*got));
    }
}

void FrmMain::abandonWaiting() {
    state_.giveUpWaiting();
    applyState();
}

void FrmMain::finishSlide(const std::string& entry, base::Result<system::Picture> loaded) {
    state_.slideShown();
    applyState();
    if (!loaded.ok()) {
        showUnreadableNotice(entry);
    }
    imgPictures.setPicture(std::move(loaded).valueOr(system::Picture()));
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
void FrmMain::prefetchNext() {
    if (!loaded()) {
        return;
    }
    const system::PicturePrefetcher::Request next =
        slideRequest(files.entry(position::nextToShow(slideIndex, files.count())));
    prefetcher.prefetch(next.path, next.maxWidth, next.maxHeight);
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
