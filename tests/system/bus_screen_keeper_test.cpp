// The screen keeper on the session bus against the recording stand-in of the desktop's services,
// on a bus of the test's own: each route alone, a hold let go or taken again before its answer,
// and the failures that must cost one line on standard error and nothing else.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>

#include "private_bus.h"
#include "system/bus_screen_keeper.h"

namespace {

using namespace std::chrono_literals;
using bus_testing::BusStandin;
using bus_testing::PrivateBus;
using lumora::system::BusScreenKeeper;

// The program's lines on standard error, read while the test runs.
class StandardErrorLines {
  public:
    StandardErrorLines() {
        std::fflush(stderr);
        if (file_.open()) {
            saved_ = ::dup(2);
            ::dup2(file_.handle(), 2);
        }
    }
    ~StandardErrorLines() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    StandardErrorLines(const StandardErrorLines&) = delete;
    StandardErrorLines& operator=(const StandardErrorLines&) = delete;

    QStringList lines() {
        std::fflush(stderr);
        QFile written(file_.fileName());
        QStringList ours;
        if (written.open(QIODevice::ReadOnly)) {
            for (const QString& line : QString::fromUtf8(written.readAll()).split('\n')) {
                if (line.startsWith("lumora: ")) {
                    ours << line;
                }
            }
        }
        return ours;
    }

  private:
    QTemporaryFile file_;
    int saved_ = -1;
};

// Environment variables put back as they were.
class EnvironmentKept {
  public:
    explicit EnvironmentKept(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            kept_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        }
    }
    ~EnvironmentKept() {
        for (const Kept& k : kept_) {
            k.set ? qputenv(k.name, k.value) : qunsetenv(k.name);
        }
    }
    EnvironmentKept(const EnvironmentKept&) = delete;
    EnvironmentKept& operator=(const EnvironmentKept&) = delete;

  private:
    struct Kept {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Kept> kept_;
};

class BusKeeper : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { bus_ = std::make_unique<PrivateBus>(); }
    static void TearDownTestSuite() { bus_.reset(); }

    void SetUp() override { ASSERT_TRUE(bus_->ok()) << bus_->failure().toStdString(); }

    // The stand-in offering what `arguments` say, and a keeper on the same bus.
    void start(const QStringList& arguments, std::chrono::milliseconds deadline = 10s) {
        standin_ = std::make_unique<BusStandin>(*bus_, arguments);
        ASSERT_TRUE(standin_->ready()) << standin_->errors().toStdString();
        keeper_ =
            std::make_unique<BusScreenKeeper>(BusScreenKeeper::Options{bus_->address(), deadline});
    }

    BusStandin& standin() { return *standin_; }
    BusScreenKeeper& keeper() { return *keeper_; }

    // Until the keeper has every answer and the stand-in holds `routes`.
    bool waitForHeld(const QStringList& routes) {
        const bool held = settle([&] { return standin_->routesHeld() == routes; });
        EXPECT_TRUE(held) << "held: " << standin_->held().join(", ").toStdString() << "\nrecord:\n"
                          << standin_->lines().join('\n').toStdString();
        return held;
    }

    bool settle(const std::function<bool()>& condition) {
        return standin_->waitUntil([&] { return !keeper_->pending() && condition(); });
    }

    int count(const QString& kind) { return int(standin_->linesOf(kind).size()); }

    static std::unique_ptr<PrivateBus> bus_;
    std::unique_ptr<BusStandin> standin_;
    std::unique_ptr<BusScreenKeeper> keeper_;
};

std::unique_ptr<PrivateBus> BusKeeper::bus_;

const QStringList kAllFour{"--offer", "screensaver", "--offer", "session",
                           "--offer", "power",       "--offer", "portal"};
const QStringList kFourRoutes{"portal", "power", "screensaver", "session"};

struct RouteCase {
    const char* offered;  // the stand-in's name for it
    const char* route;    // as its record names it
};

void PrintTo(const RouteCase& c, std::ostream* out) {
    *out << c.offered;
}

class EachRoute : public BusKeeper, public ::testing::WithParamInterface<RouteCase> {};

// Held, let go, and taken back with a new cookie, each route alone; the service is told who
// asks and why.
TEST_P(EachRoute, HoldsLetsGoAndHoldsAgain) {
    ASSERT_NO_FATAL_FAILURE(start({"--offer", GetParam().offered}));
    const QStringList route{GetParam().route};

    keeper().hold(true);
    ASSERT_TRUE(waitForHeld(route));
    const QStringList hold = standin().linesOf("hold").value(0).split('\t');
    if (route[0] != "portal") {  // the portal knows the application from its bus name
        EXPECT_EQ(hold.value(4), "lumora");
    }
    EXPECT_EQ(hold.value(5), "Slideshow running");

    keeper().hold(false);
    ASSERT_TRUE(waitForHeld({}));
    keeper().hold(true);
    ASSERT_TRUE(waitForHeld(route));
    keeper().hold(false);
    ASSERT_TRUE(waitForHeld({}));

    const QStringList holds = standin().linesOf("hold");
    ASSERT_EQ(holds.size(), 2);
    EXPECT_NE(holds[0].section('\t', 2, 2), holds[1].section('\t', 2, 2)) << "a new cookie";
    EXPECT_EQ(count("stray"), 0) << standin().lines().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, EachRoute,
                         ::testing::Values(RouteCase{"screensaver", "screensaver"},
                                           // served only at the older object path
                                           RouteCase{"screensaver-old", "screensaver"},
                                           RouteCase{"session", "session"},
                                           RouteCase{"power", "power"},
                                           RouteCase{"portal", "portal"}),
                         [](const auto& info) {
                             QString name = info.param.offered;
                             return name.remove('-').toStdString();
                         });

// Holds that change before their answers come: every cookie that comes is kept or given back
// as the latest wish says, none is asked for twice, and none is left behind.
TEST_F(BusKeeper, HoldsFollowTheLatestWishWhateverIsStillUnanswered) {
    struct Phase {
        std::vector<bool> holds;  // in a row, no answer handled in between
        int asked;                // holds asked for so far, per route
        bool held;                // when the answers are in
    };
    const struct {
        const char* name;
        std::vector<Phase> phases;
    } cases[] = {
        {"let go before the answer", {{{true, false}, 2, false}}},
        {"let go and taken again before the answer", {{{true, false, true}, 2, true}}},
        {"taken again before the release is answered",
         {{{true}, 2, true}, {{false, true}, 3, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start(kAllFour));
        // Joined to the bus first: a hold let go before that asks for nothing at all.
        keeper().hold(true);
        ASSERT_TRUE(waitForHeld(kFourRoutes));
        keeper().hold(false);
        ASSERT_TRUE(waitForHeld({}));
        for (const Phase& phase : c.phases) {
            for (bool held : phase.holds) {
                keeper().hold(held);
            }
            const int asked = 4 * phase.asked;
            const int standing = phase.held ? 4 : 0;
            EXPECT_TRUE(settle([&] {
                return count("hold") == asked && count("release") == asked - standing;
            })) << standin().lines().join('\n').toStdString();
        }
        keeper().hold(false);
        EXPECT_TRUE(waitForHeld({}));
        EXPECT_EQ(count("hold"), 4 * c.phases.back().asked) << "asked for twice";
        EXPECT_EQ(count("stray"), 0);
        keeper_.reset();
        standin_.reset();
    }
}

// A service that refuses: one line naming it and its error, however often the show comes back;
// it is asked again at every hold, and the routes that work hold on.
TEST_F(BusKeeper, RefusingServiceIsNamedOnceAndTheOthersHold) {
    StandardErrorLines errors;
    ASSERT_NO_FATAL_FAILURE(start({"--fail", "session", "--offer", "power"}));
    for (int round = 1; round <= 3; ++round) {
        keeper().hold(true);
        ASSERT_TRUE(settle([&] { return count("refuse") == round; }));
        EXPECT_EQ(standin_->routesHeld(), QStringList{"power"});
        keeper().hold(false);
        ASSERT_TRUE(waitForHeld({}));
    }
    EXPECT_EQ(count("refuse"), 3) << "asked again at every hold";
    const QStringList lines = errors.lines();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains("org.gnome.SessionManager")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("org.freedesktop.DBus.Error.AccessDenied: refused?for the test"))
        << "the error, on one line: " << lines[0].toStdString();
}

// A service that never answers counts as failed at the reply deadline; the others hold on.
TEST_F(BusKeeper, SilentServiceFailsAtTheDeadline) {
    StandardErrorLines errors;
    ASSERT_NO_FATAL_FAILURE(start({"--silent", "portal", "--offer", "screensaver"}, 300ms));
    keeper().hold(true);
    ASSERT_TRUE(standin().waitUntil([&] { return !errors.lines().isEmpty(); }));
    const QStringList lines = errors.lines();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains("org.freedesktop.portal.Inhibit")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("NoReply")) << lines[0].toStdString();
    EXPECT_TRUE(waitForHeld({"screensaver"}));
}

// No bus to join: one line, and nothing more however often the show comes and goes.
TEST_F(BusKeeper, NoBusCostsOneLine) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const struct {
        const char* name;
        QString address;         // given to the keeper
        QByteArray environment;  // DBUS_SESSION_BUS_ADDRESS
        const char* said;
    } cases[] = {
        {"a bus that is gone", "unix:path=" + empty.filePath("bus"), "", "session bus: "},
        {"none in the environment", "", "", "DBUS_SESSION_BUS_ADDRESS is not set"},
    };
    const EnvironmentKept kept({"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"});
    qputenv("XDG_RUNTIME_DIR", empty.path().toUtf8());  // no user bus there either
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("DBUS_SESSION_BUS_ADDRESS", c.environment);
        StandardErrorLines errors;
        BusScreenKeeper keeper({c.address, 10s});
        keeper.hold(true);
        ASSERT_TRUE(bus_testing::waitUntil([&] { return !errors.lines().isEmpty(); }));
        for (bool held : {false, true, false, true}) {
            keeper.hold(held);
        }
        QCoreApplication::processEvents();
        const QStringList lines = errors.lines();
        ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[0].contains(c.said)) << lines[0].toStdString();
    }
}

}  // namespace
