#include "app/program.h"

#include "app/resources.h"

namespace lumora::app {

Program::Program(const system::Platform& platform, Folders folders)
    : platform_(platform), folders_(std::move(folders)) {}

Program::~Program() = default;

void Program::start() {
    startScreen_ = std::make_unique<Form1>(
        platform_, Form1::Actions{[this](int delay) { startSlideshow(delay); },
                                  [this] { openHelp(); }, [this] { startScreenClosed(); }});
    // Set before any window is on screen, and after the start screen is made, by when the icon
    // started decoding with the program is ready.
    ui::setProgramIcon(resource::icon);
    startScreen_->show();
}

void Program::startSlideshow(int firstDelayMs) {
    slideshow_ = slideshow::FrmMain::create(platform_, *this, firstDelayMs);
    slideshow_->show();
}

void Program::openHelp() {
    if (!help_) {
        help_ = std::make_unique<Qhelp>(
            platform_,
            Qhelp::Actions{[this] { endIfNothingLeftOnScreen(); }, [this] { helpClosed(); }});
    }
    help_->show();
}

void Program::helpClosed() {
    help_.reset();
    endIfNothingLeftOnScreen();
}

void Program::startScreenClosed() {
    startScreen_.reset();
    startScreenGone_ = true;
    endIfNothingLeftOnScreen();
}

// Once the start screen is closed, a help window that is not on screen keeps nothing running.
void Program::endIfNothingLeftOnScreen() {
    if (startScreenGone_ && (!help_ || !help_->form.visible())) {
        platform_.programEnd.end();
    }
}

base::Result<> Program::loadChooser(const std::string& folder) {
    loadingChooser_ = true;
    base::Result<std::unique_ptr<chooser::FrmLoad>> made =
        chooser::FrmLoad::create(platform_, *this, folder);
    loadingChooser_ = false;
    if (!made.ok()) {
        return base::Failure{made.error()};
    }
    chooser_ = std::move(made).value();  // only now: pending events ran while it loaded
    if (showChooserWhenLoaded_) {
        showChooserWhenLoaded_ = false;
        chooser_->show();
    }
    return {};
}

base::Result<std::string> Program::selectedFolder() {
    if (!chooser_ && !loadingChooser_) {
        if (base::Result<> loaded = loadChooser(folders_.pictures); !loaded.ok()) {
            return base::Failure{loaded.error()};
        }
    }
    if (!chooser_) {
        return base::Failure{"The folder chooser is still loading."};
    }
    return chooser_->selectedFolder();
}

base::FileList& Program::fileList() {
    return chooser_ ? chooser_->fileList() : spareFileList_;
}

// Enter: the chooser comes up even when the picture folder is missing, so the viewer can pick
// another one.
base::Result<> Program::showChooser() {
    if (loadingChooser_) {
        // Enter pressed while the chooser loads: its folder opened, so it is shown once made.
        showChooserWhenLoaded_ = true;
        return {};
    }
    if (!chooser_) {
        if (base::Result<> loaded = loadChooserSomewhere(); !loaded.ok()) {
            return loaded;
        }
    }
    chooser_->show();
    return {};
}

// The picture folder, else the fallback (a home folder may be missing too), else the root. When
// all fail, the root's reason is the one given.
base::Result<> Program::loadChooserSomewhere() {
    base::Result<> loaded;
    for (const std::string& folder : {folders_.pictures, folders_.fallback, std::string("/")}) {
        loaded = loadChooser(folder);
        if (loaded.ok()) {
            break;
        }
    }
    return loaded;
}

void Program::unloadSlideshow() {
    if (slideshow_) {
        slideshow_->unload();
        slideshow_.reset();  // the window goes once its running handler returns
    }
}

void Program::startNewSlideshow() {
    if (slideshow_) {
        return;
    }
    startSlideshow(slideshow::delay::kDefaultMs);
}

// After Enter nothing else is on screen, so closing the chooser ends the program.
void Program::chooserClosed() {
    platform_.programEnd.end();
}

}  // namespace lumora::app
