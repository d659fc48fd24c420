#pragma once
// The fixture of the end-to-end tests: one X server and one installed collection for the whole
// suite, a fresh cache folder and a fresh run of the program for each test, and the waits that
// poll the screen until a condition holds or a deadline passes.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "child_process.h"
#include "desktop_input.h"
#include "picture_collection.h"
#include "xvfb_server.h"

namespace e2e {

using namespace std::chrono_literals;
using ScreenCondition = std::function<bool(const QImage&)>;

class ProgramSession : public ::testing::Test {
  public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

  protected:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    void SetUp() override;
    void TearDown() override;

    // Starts the installed copy of the program on the X server: the suite's collection, or
    // another one, with the command line's arguments if any; under `wrapper` (a command that
    // runs the program, as strace does) when one is given.
    void launch();
    void launch(const PictureCollection& from, const QStringList& arguments = {},
                const QStringList& wrapper = {});
    // A variable of the program's environment on top of the X server's, for the next launch.
    void setProgramVariable(const QString& name, const QString& value) {
        programVariables_.insert(name, value);
    }
    ChildProcess& program() { return *program_; }
    const DesktopInput& input() const { return *input_; }
    const PictureCollection& collection() const { return *collection_; }
    const QString& display() const { return server_->display(); }
    QSize screenSize() const { return {kScreenWidth, kScreenHeight}; }
    QString listFilePath() const;
    QByteArray listFile() const;

    QImage screenshot() const;
    // Screenshots until `condition` holds; on timeout a failure names `what` and keeps the last
    // screen as a PNG for a look.
    std::optional<QImage> waitFor(const QString& what, const ScreenCondition& condition,
                                  std::chrono::milliseconds limit = 10s);
    // The same for a condition that needs no screenshot.
    bool waitUntil(const QString& what, const std::function<bool()>& condition,
                   std::chrono::milliseconds limit = 10s);
    // True when `condition` holds on every screenshot for the whole of `period`.
    bool holdsFor(std::chrono::milliseconds period, const ScreenCondition& condition);
    // The program ends by itself with exit status 0 within a second.
    void expectEndsWithinASecond();

  private:
    QString keepScreen(const QImage& shot, const QString& what) const;

    static std::unique_ptr<XvfbServer> server_;
    static std::unique_ptr<PictureCollection> collection_;
    static QString setupFailure_;
    std::unique_ptr<DesktopInput> input_;
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<ChildProcess> program_;
    QProcessEnvironment programVariables_;
};

}  // namespace e2e
