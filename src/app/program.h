#pragma once
// The program: which windows exist, when they are made and when the program ends. It connects
// the slideshow window with the folder chooser, so neither knows the other.

#include <memory>
#include <string>

#include "app/form1.h"
#include "app/qhelp.h"
#include "chooser/frm_load.h"
#include "slideshow/frm_main.h"
#include "system/platform.h"

namespace lumora::app {

struct Folders {
    std::string pictures;  // opened by the chooser when it is made
    // Opened instead when the picture folder is missing and a person asks; the root after it
    // (so an empty one, for a user without a home folder, just passes to the root).
    std::string fallback;
    std::string listFile;
};

class Program : public slideshow::ShowHost, public chooser::ChooserHost {
  public:
    Program(const system::Platform& platform, Folders folders);
    ~Program() override;

    void start();  // the start screen, the only window at first

    Form1* startScreen() const { return startScreen_.get(); }
    Qhelp* help() const { return help_.get(); }
    slideshow::FrmMain* slideshow() const { return slideshow_.get(); }
    chooser::FrmLoad* chooser() const { return chooser_.get(); }

    // slideshow::ShowHost
    base::Result<std::string> selectedFolder() override;
    base::FileList& fileList() override;
    std::string listFilePath() override { return folders_.listFile; }
    base::Result<> showChooser() override;
    void unloadSlideshow() override;

    // chooser::ChooserHost
    void startNewSlideshow() override;
    void chooserClosed() override;

  private:
    void startSlideshow(int firstDelayMs);
    void openHelp();
    void startScreenClosed();
    void helpClosed();
    void endIfNothingLeftOnScreen();
    base::Result<> loadChooser(const std::string& folder);
    base::Result<> loadChooserSomewhere();

    system::Platform platform_;
    Folders folders_;
    std::unique_ptr<Form1> startScreen_;
    std::unique_ptr<Qhelp> help_;
    std::shared_ptr<slideshow::FrmMain> slideshow_;
    std::unique_ptr<chooser::FrmLoad> chooser_;
    base::FileList spareFileList_;  // stands in while no chooser exists
    bool startScreenGone_ = false;
    bool loadingChooser_ = false;
    bool showChooserWhenLoaded_ = false;
};

}  // namespace lumora::app
