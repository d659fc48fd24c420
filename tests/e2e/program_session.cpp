/*
 * A gtest fixture that runs the program on one Xvfb server and one picture collection shared by
 * the whole suite. SetUpTestSuite builds both once and keeps any failure in setupFailure_, which
 * every SetUp turns into a failed assertion. Each test gets a fresh home folder and input driver,
 * starts the program with launch(), then waits on screenshots or conditions. Failed waits save the
 * last screen beside the test, and TearDown stops the program, printing its error output only for
 * failed tests.
 */
#include "program_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <iostream>

#include "poll_until.h"
#include "screen_capture.h"

namespace e2e {

// Shared by every test of the suite; reset only in TearDownTestSuite.
std::unique_ptr<XvfbServer> ProgramSession::server_;
std::unique_ptr<PictureCollection> ProgramSession::collection_;
QString ProgramSession::setupFailure_;

namespace {

constexpr auto kPollPause = 20ms;  // between screenshots, so the program gets the processor

}  // namespace

void ProgramSession::SetUpTestSuite() {
    // Missing tools are named up front, instead of failing later through a command that cannot
    // start.
    for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            setupFailure_ =
                QString("%1 is not installed (scripts/install-deps.sh installs it)").arg(tool);
            return;
        }
    }
    const QString program = qEnvironmentVariable("LUMORA_E2E_PROGRAM");
    if (program.isEmpty()) {
        setupFailure_ = "LUMORA_E2E_PROGRAM does not name the program to test";
        return;
    }
    collection_ = std::make_unique<PictureCollection>(program);
    if (!collection_->ok()) {
        setupFailure_ = "cannot lay out the collection: " + collection_->failure();
        return;
    }
    server_ = std::make_unique<XvfbServer>(kScreenWidth, kScreenHeight);
    if (!server_->ready()) {
        setupFailure_ = server_->failure();
    }
}

void ProgramSession::TearDownTestSuite() {
    server_.reset();
    collection_.reset();
}

void ProgramSession::SetUp() {
    // When suite setup failed, server_ may be null; the assertion ends SetUp before it is used,
    // and the test body is skipped.
    ASSERT_TRUE(setupFailure_.isEmpty()) << setupFailure_.toStdString();
    input_ = std::make_unique<DesktopInput>(server_->clientEnvironment());
    home_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(home_->isValid());
    // Each run starts with the pointer in the middle of the screen, over the start screen.
    ASSERT_TRUE(input_->moveTo(kScreenWidth / 2, kScreenHeight / 2));
}

void ProgramSession::TearDown() {
    // Tests that never launched have nothing to stop.
    if (!program_) {
        return;
    }
    program_->stop();
    const QByteArray errors = program_->process().readAllStandardError();
    if (HasFailure() && !errors.isEmpty()) {
        std::cerr << "--- the program's error output ---\n" << errors.toStdString() << '\n';
    }
    program_.reset();
}

void ProgramSession::launch() {
    launch(*collection_);
}

void ProgramSession::launch(const PictureCollection& from, const QStringList& arguments,
                            const QStringList& wrapper) {
    // Home, cache and runtime folder all lie in the per-test temporary home, so each test starts
    // with no list file; listFilePath relies on this cache folder.
    QProcessEnvironment env = server_->clientEnvironment();
    env.insert("HOME", home_->path());
    env.insert("XDG_CACHE_HOME", home_->path() + "/cache");
    env.insert("XDG_RUNTIME_DIR", home_->path());
    // Inserted last, so a test's own variables replace the ones set above.
    env.insert(programVariables_);
    // The wrapper runs first: {"env", "X=1"} with no arguments starts env with "X=1" and the
    // program's path.
    QStringList command = wrapper + QStringList{from.programPath()} + arguments;
    const QString first = command.takeFirst();
    program_ = std::make_unique<ChildProcess>(first, command, env);
    ASSERT_TRUE(program_->started()) << "cannot start " << first.toStdString();
}

QString ProgramSession::listFilePath() const {
    return home_->path() + "/cache/lumora/TEST.TXT";
}

QByteArray ProgramSession::listFile() const {
    QFile file(listFilePath());
    // A missing list file reads as empty, just like an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage ProgramSession::screenshot() const {
    return captureScreen(server_->clientEnvironment());
}

std::optional<QImage> ProgramSession::waitFor(const QString& what, const ScreenCondition& condition,
                                              std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    const ScreenPoll poll = pollScreenUntil([this] { return screenshot(); }, condition,
                                            program_.get(), limit, kPollPause);
    if (poll.held) {
        return poll.last;
    }
    // A null program_ also counts as a timeout.
    const char* why = program_ && !program_->running() ? "the program has ended" : "timed out";
    ADD_FAILURE() << why << " after " << clock.elapsed() << " ms waiting for " << what.toStdString()
                  << "; last screen: " << keepScreen(poll.last, what).toStdString();
    return std::nullopt;
}

bool ProgramSession::waitUntil(const QString& what, const std::function<bool()>& condition,
                               std::chrono::milliseconds limit) {
    // Unlike waitFor, this does not stop early when the program ends.
    if (pollUntil(condition, limit, kPollPause)) {
        return true;
    }
    ADD_FAILURE() << "timed out after " << limit.count() << " ms waiting for " << what.toStdString()
                  << "; last screen: " << keepScreen(screenshot(), what).toStdString();
    return false;
}

bool ProgramSession::holdsFor(std::chrono::milliseconds period, const ScreenCondition& condition) {
    QElapsedTimer clock;
    clock.start();
    QImage shot;
    // The poll looks for the first screenshot that breaks the condition (a null one counts), so
    // the condition held only when the poll ran out the whole period.
    const bool stopped = pollUntil(
        [&] {
            shot = screenshot();
            return shot.isNull() || !condition(shot);
        },
        period, kPollPause);
    if (stopped) {
        ADD_FAILURE() << "stopped holding after " << clock.elapsed()
                      << " ms; screen: " << keepScreen(shot, "hold").toStdString();
    }
    return !stopped;
}

void ProgramSession::expectEndsWithinASecond() {
    // ASSERT returns here, so the exit status is never read from a process that still runs.
    ASSERT_TRUE(program_->waitForExit(1s)) << "the program still runs a second later";
    EXPECT_EQ(program_->process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_->process().exitCode(), 0);
}

// Failure screens go beside the test (ctest runs it in its build folder).
QString ProgramSession::keepScreen(const QImage& shot, const QString& what) const {
    // A null shot has nothing to save.
    if (shot.isNull()) {
        return "(none)";
    }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // For test "Shows" and what "first picture", the name becomes
    // e2e-failure-Shows-first_picture.png, since each run of other characters turns into one
    // underscore.
    QString name = QString("e2e-failure-%1-%2.png").arg(test ? test->name() : "suite", what);
    name.replace(QRegularExpression("[^A-Za-z0-9.-]+"), "_");
    const QString path = QDir::current().absoluteFilePath(name);
    return shot.save(path) ? path : "(could not save " + path + ")";
}

}  // namespace e2e
