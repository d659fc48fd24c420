// The program on the desktops people use: X11 window managers with a panel, two screens, and
// Wayland compositors. One scenario per desktop, by keyboard as far as it goes: the start screen
// with its frame and the focus, Start over the panel, F6, F12 away and back the desktop's way,
// Enter to the chooser, Ok to a new show, Esc.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "child_process.h"
#include "desktop_input.h"
#include "desktop_session.h"
#include "picture_collection.h"
#include "poll_until.h"
#include "screen_capture.h"
#include "screen_checks.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr double kTwipsPerPixel = 15;  // 96 dpi
constexpr auto kPollPause = 30ms;      // between screenshots, so the desktop gets the processor
const QColor kBlack(0, 0, 0);
const QColor kLightCyan(192, 255, 255);
const QString kStartScreen = "    Lumora 100 Photo Collection";
const QString kSlideshow = "Slideshow Program";
const QString kChooser = "Select location of files";
const QString kHelp = "Help";

int px(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

struct Case {
    const char* name;
    Desktop desktop;
};

class DesktopScenario : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        const QString program = qEnvironmentVariable("LUMORA_E2E_PROGRAM");
        ASSERT_FALSE(program.isEmpty()) << "LUMORA_E2E_PROGRAM does not name the program";
        collection_ = std::make_unique<PictureCollection>(program);
        ASSERT_TRUE(collection_->ok()) << collection_->failure().toStdString();
        session_ = std::make_unique<DesktopSession>(GetParam().desktop);
        ASSERT_TRUE(session_->ready()) << session_->failure().toStdString();
        input_ = std::make_unique<DesktopInput>(session_->xEnvironment());
        // The pointer rests in the middle of the primary screen, over the program's windows.
        ASSERT_TRUE(
            input_->moveTo(session_->primary().center().x(), session_->primary().center().y()));
        desktop_ = settledDesktop();
        ASSERT_FALSE(desktop_.isNull()) << "the desktop did not settle before the program started";
    }

    // The desktop once it has stopped changing, with the test's dock drawn on X11: on a busy
    // machine the window manager takes its time over the dock, and a picture taken before it
    // shows would make every later comparison fail.
    QImage settledDesktop() const {
        QImage previous;
        const bool settled = pollUntil(
            [&] {
                const QImage current = shot();
                const bool dockShown =
                    session_->wayland() ||
                    isPlain(current, panel(), QColor(QRgb(DesktopSession::kDockColour)));
                const bool still = !current.isNull() && dockShown && current == previous;
                previous = current;
                return still;
            },
            15s, 200ms);
        if (settled) {
            return previous;
        }
        keep(previous, "unsettled desktop");
        return {};
    }

    // The program, then the desktop: the session bus and everything it started end with it.
    void TearDown() override {
        if (program_) {
            program_->stop();
        }
        if (!session_) {
            return;
        }
        const QList<qint64> groups = session_->processGroups();
        session_.reset();
        for (const qint64 group : groups) {
            QStringList living;
            pollUntil(  // killed, perhaps not yet gone
                [&] {
                    living = livingProcessesInGroup(group);
                    return living.isEmpty();
                },
                1s, 50ms);
            EXPECT_TRUE(living.isEmpty()) << "left running: " << living.join(", ").toStdString();
        }
    }

    void launch() {
        QProcessEnvironment env = session_->programEnvironment();
        env.insert("HOME", home_.path());
        env.insert("XDG_CACHE_HOME", home_.path() + "/cache");
        if (!session_->wayland()) {
            env.insert("XDG_RUNTIME_DIR", home_.path());
        }
        program_ = std::make_unique<ChildProcess>(collection_->programPath(), QStringList{}, env);
        ASSERT_TRUE(program_->started());
    }

    QImage shot() const { return captureComposedScreen(session_->xEnvironment()); }
    QRect primary() const { return session_->primary(); }

    std::optional<QImage> waitFor(const QString& what, const std::function<bool(const QImage&)>& ok,
                                  std::chrono::milliseconds limit = 5s) {
        QElapsedTimer clock;
        clock.start();
        const ScreenPoll poll =
            pollScreenUntil([this] { return shot(); }, ok, program_.get(), limit, kPollPause);
        if (poll.held) {
            return poll.last;
        }
        ADD_FAILURE() << "waited " << clock.elapsed() << " ms for " << what.toStdString()
                      << "; screen kept in " << keep(poll.last, what).toStdString()
                      << "; the desktop before the program in "
                      << keep(desktop_, "desktop before").toStdString();
        return std::nullopt;
    }

    bool waitUntil(const QString& what, const std::function<bool()>& ok,
                   std::chrono::milliseconds limit = 5s) {
        if (pollUntil(ok, limit, kPollPause)) {
            return true;
        }
        ADD_FAILURE() << "waited " << limit.count() << " ms for " << what.toStdString()
                      << "; screen kept in " << keep(shot(), what).toStdString();
        return false;
    }

    QString keep(const QImage& image, const QString& what) const {
        if (image.isNull()) {
            return "(none)";
        }
        QString name = QString("desktop-failure-%1-%2.png").arg(GetParam().name, what);
        name.replace(QRegularExpression("[^A-Za-z0-9.-]+"), "_");
        const QString path = QDir::current().absoluteFilePath(name);
        return image.save(path) ? path : "(could not save " + path + ")";
    }

    // Pixels of `region` that are exactly as on the desktop before the program started.
    double shareLikeDesktop(const QImage& image, const QRect& region) const {
        const QRect ignored = session_->changesByItself();
        int same = 0;
        int all = 0;
        for (int y = region.top(); y <= region.bottom(); ++y) {
            for (int x = region.left(); x <= region.right(); ++x) {
                if (ignored.contains(x, y)) {
                    continue;
                }
                ++all;
                same += image.pixel(x, y) == desktop_.pixel(x, y) ? 1 : 0;
            }
        }
        return all == 0 ? 1.0 : double(same) / all;
    }

    // Nothing of the program on screen: the desktop exactly as it was.
    bool desktopAsItWas(const QImage& image) const {
        return shareLikeDesktop(image, image.rect()) == 1.0;
    }

    // Where the desktop's panel is: the test's dock on X11, the compositor's own panel on top
    // under weston; mutter alone has none, so there it is the whole screen.
    QRect panel() const {
        const QRect p = primary();
        switch (GetParam().desktop) {
            case Desktop::Weston:
                return QRect(p.left(), p.top(), p.width(), DesktopSession::kDockHeight);
            case Desktop::MutterWayland:
                return p;
            default:
                return QRect(p.left(), p.bottom() + 1 - DesktopSession::kDockHeight, p.width(),
                             DesktopSession::kDockHeight);
        }
    }

    // On X11 nothing of the test's dock shows; a compositor's panel is gone from its place.
    bool coversPanel(const QImage& image) const {
        if (!session_->wayland()) {
            return boundingBox(image, QColor(QRgb(DesktopSession::kDockColour)), panel()).isNull();
        }
        return shareLikeDesktop(image, panel()) < 0.02;
    }

    // The black slideshow on the primary screen and nowhere else.
    bool blackShowOnPrimary(const QImage& image) const {
        if (!isPlain(image, primary(), kBlack)) {
            return false;
        }
        const QRect rest(primary().right() + 1, 0, image.width() - primary().width(),
                         image.height());
        return rest.width() <= 0 || shareLikeDesktop(image, rest) == 1.0;
    }

    bool pictureShown(const QImage& image) const {
        return !near(image.pixel(primary().center()), kBlack, 8);
    }

    QRect statusBox() const {
        const double width = primary().width() * kTwipsPerPixel;
        return QRect(primary().left() + px((width - 3300) / 2), px(120), px(3300), px(240));
    }

    // The X window of `title` once it is mapped.
    unsigned long windowId(const QString& title) {
        unsigned long id = 0;
        waitUntil("the window \"" + title + "\"", [&] {
            id = input_->findWindowId(title);
            return id != 0;
        });
        return id;
    }

    void checkStartScreen() {
        const QSize outer(px(primary().width() * kTwipsPerPixel - 100),
                          px(primary().height() * kTwipsPerPixel - 100));
        if (session_->wayland()) {
            // The compositor places it (weston below its panel, the bottom then off screen); the
            // window, Qt's own frame included, is no wider than the outer width.
            // The compositor may animate the window onto the screen (mutter zooms it in, slowly
            // on a busy machine): it is measured once it has kept its place for 400 ms.
            QRect client;
            QImage image;
            QElapsedTimer unchanged;
            // Only a window-sized patch counts: the pointer alone has a pixel of that colour.
            ASSERT_TRUE(waitFor("the start screen, settled", [&](const QImage& i) {
                QRect now = boundingBox(i, kLightCyan, primary());
                if (now.width() < outer.width() / 2) {
                    now = QRect();
                }
                if (now.isNull() || now != client) {
                    client = now;
                    image = i;
                    unchanged.start();
                }
                return !client.isNull() && unchanged.elapsed() >= 400;
            }));
            EXPECT_LE(client.width(), outer.width()) << keep(image, "start screen").toStdString();
            EXPECT_GE(client.width(), outer.width() - 24)
                << "client " << client.left() << ", " << client.top() << ", " << client.width()
                << " x " << client.height() << "; screen kept in "
                << keep(image, "start screen").toStdString();
            return;
        }
        const unsigned long id = windowId(kStartScreen);
        ASSERT_NE(id, 0u);
        QRect rect;
        // The window manager frames the window after it maps; the program then fits it.
        const bool placed = waitUntil(
            "the start screen at its outer size",
            [&] {
                rect = session_->probe().outerRect(id);
                return std::abs(rect.width() - outer.width()) <= 1 &&
                       std::abs(rect.height() - outer.height()) <= 1;
            },
            3s);
        EXPECT_TRUE(placed) << "outer " << rect.width() << " x " << rect.height() << ", frame "
                            << session_->probe().frameExtents(id).top();
        // Centred with its frame; xfwm4 sets it 2 px lower than asked, within the margin that
        // the 50 twips (3.3 px) leave.
        EXPECT_LE(std::abs(rect.center().x() - primary().center().x()), 2)
            << "left " << rect.left();
        EXPECT_LE(std::abs(rect.center().y() - primary().center().y()), 2) << "top " << rect.top();
        EXPECT_TRUE(waitUntil(
            "the start screen to have the focus", [&] { return session_->probe().hasFocus(id); },
            3s));
    }

    // A window of the program maximised from its title bar stays maximised over the work area,
    // and restored it goes back to its own size.
    void checkMaximiseKept(unsigned long id, const QString& name) {
        const QRect before = session_->probe().outerRect(id);
        const QRect workArea(primary().left(), primary().top(), primary().width(),
                             primary().height() - DesktopSession::kDockHeight);
        QRect now;
        session_->probe().requestMaximised(id, true);
        EXPECT_TRUE(waitUntil(
            name + " maximised over the work area",
            [&] {
                now = session_->probe().outerRect(id);
                return now == workArea;
            },
            3s))
            << "outer " << now.left() << ", " << now.top() << ", " << now.width() << " x "
            << now.height();
        QThread::msleep(2000);
        now = session_->probe().outerRect(id);
        EXPECT_EQ(now, workArea) << name.toStdString() << " did not stay maximised: outer "
                                 << now.left() << ", " << now.top() << ", " << now.width() << " x "
                                 << now.height();
        session_->probe().requestMaximised(id, false);
        EXPECT_TRUE(waitUntil(
            name + " back to its own size",
            [&] {
                now = session_->probe().outerRect(id);
                return now.size() == before.size();
            },
            3s))
            << "outer " << now.width() << " x " << now.height() << ", before " << before.width()
            << " x " << before.height();
    }

    // Brings the hidden show back the way a person would: F12 on bare X, where the window kept
    // the keyboard; elsewhere a minimised window gets no keys, and the task bar or the window
    // switcher is the way back.
    void bringBackHiddenShow(unsigned long slideshowId) {
        switch (GetParam().desktop) {
            case Desktop::Bare:
                ASSERT_TRUE(input_->key("F12"));
                break;
            case Desktop::Weston:
                ASSERT_TRUE(input_->key("super+Tab"));
                break;
            case Desktop::MutterWayland:
                ASSERT_TRUE(input_->key("alt+Tab"));
                break;
            default:
                ASSERT_TRUE(input_->activate(slideshowId));  // as the task bar does
                break;
        }
    }

    // F12: nothing of the show is left on screen, and nothing comes back by itself.
    void hideWithF12() {
        ASSERT_TRUE(input_->key("F12"));
        ASSERT_TRUE(
            waitFor("F12 to hide the show", [&](const QImage& i) { return desktopAsItWas(i); }));
        QThread::msleep(300);
        EXPECT_TRUE(desktopAsItWas(shot())) << "the show came back by itself";
    }

    // The show back over the whole screen, and going on: the next picture within one delay.
    void expectShowGoesOn(const QString& how) {
        const auto back =
            waitFor(how + " to bring the show back over the panel",
                    [&](const QImage& i) { return coversPanel(i) && pictureShown(i); });
        ASSERT_TRUE(back);
        const QRgb shown = back->pixel(primary().center());
        ASSERT_TRUE(waitFor("the next picture after " + how,
                            [&](const QImage& i) { return i.pixel(primary().center()) != shown; }));
    }

    std::unique_ptr<PictureCollection> collection_;
    std::unique_ptr<DesktopSession> session_;
    std::unique_ptr<DesktopInput> input_;
    std::unique_ptr<ChildProcess> program_;
    QTemporaryDir home_;
    QImage desktop_;
};

TEST_P(DesktopScenario, StartFullScreenHideBringBackChooserAndEsc) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(checkStartScreen());

    // Under an X11 window manager: Open Help (Tab from Start, Space), maximised and restored
    // from the title bar, then closed; the start screen is activated again and Start focused.
    if (session_->managed() && !session_->wayland()) {
        ASSERT_TRUE(input_->key("Tab"));
        ASSERT_TRUE(input_->key("space"));
        const unsigned long helpId = windowId(kHelp);
        ASSERT_NE(helpId, 0u);
        ASSERT_NO_FATAL_FAILURE(checkMaximiseKept(helpId, kHelp));
        ASSERT_TRUE(input_->key("alt+F4"));
        ASSERT_TRUE(waitUntil("the help window to close",
                              [&] { return !session_->probe().clientRect(helpId); }));
        const unsigned long startId = windowId(kStartScreen);
        ASSERT_TRUE(input_->activate(startId));
        ASSERT_TRUE(waitUntil("the start screen to have the focus again",
                              [&] { return session_->probe().hasFocus(startId); }));
        ASSERT_TRUE(input_->key("shift+Tab"));
    }

    // Space on the focused Start button: the show covers the primary screen, panel included.
    ASSERT_TRUE(input_->key("space"));
    ASSERT_TRUE(waitFor("the black full-screen show",
                        [&](const QImage& i) { return blackShowOnPrimary(i); }));
    const unsigned long slideshowId = session_->wayland() ? 0 : windowId(kSlideshow);

    // Seven times Up: 700 ms a slide. The first picture comes with its progress caption.
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(input_->key("Up"));
    }
    ASSERT_TRUE(waitFor(
        "a picture with its caption",
        [&](const QImage& i) {
            return pictureShown(i) && !textBox(i, statusBox()).isNull() && coversPanel(i);
        },
        6s));
    ASSERT_TRUE(input_->key("F6"));
    ASSERT_TRUE(waitFor("F6 to take the caption away",
                        [&](const QImage& i) { return textBox(i, statusBox()).isNull(); }));

    // F12, and back: with F12 on bare X, else from the task bar or the window switcher, with
    // nothing more to press. On a desktop F12 then hides it again, and it comes back again.
    ASSERT_NO_FATAL_FAILURE(hideWithF12());
    ASSERT_NO_FATAL_FAILURE(bringBackHiddenShow(slideshowId));
    ASSERT_NO_FATAL_FAILURE(expectShowGoesOn("the way back"));
    if (session_->managed()) {
        ASSERT_NO_FATAL_FAILURE(hideWithF12());
        ASSERT_NO_FATAL_FAILURE(bringBackHiddenShow(slideshowId));
        ASSERT_NO_FATAL_FAILURE(expectShowGoesOn("the way back, a second time"));
    }

    // Enter: the chooser, centred with its frame and focused; Alt+O is its Ok.
    ASSERT_TRUE(input_->key("Return"));
    if (!session_->wayland()) {
        const unsigned long id = windowId(kChooser);
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(waitUntil(
            "the chooser to have the focus", [&] { return session_->probe().hasFocus(id); }, 3s));
        QRect rect;
        EXPECT_TRUE(waitUntil(
            "the chooser centred with its frame",
            [&] {
                rect = session_->probe().outerRect(id);
                return std::abs(rect.center().x() - primary().center().x()) <= 1 &&
                       std::abs(rect.center().y() - primary().center().y()) <= 1;
            },
            3s))
            << "outer " << rect.left() << ", " << rect.top() << ", " << rect.width() << " x "
            << rect.height();
        if (session_->managed()) {
            ASSERT_NO_FATAL_FAILURE(checkMaximiseKept(id, kChooser));
        }
    } else {
        QThread::msleep(800);
    }
    ASSERT_TRUE(input_->key("alt+o"));
    ASSERT_TRUE(
        waitFor("Ok to start a new show", [&](const QImage& i) { return blackShowOnPrimary(i); }));

    // The new show has the focus: Esc ends the program.
    ASSERT_TRUE(input_->key("Escape"));
    ASSERT_TRUE(program_->waitForExit(2s)) << "Esc did not end the program";
    EXPECT_EQ(program_->process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_->process().exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopScenario,
    ::testing::Values(Case{"bare", Desktop::Bare}, Case{"openbox", Desktop::Openbox},
                      Case{"xfwm4", Desktop::Xfwm4}, Case{"mutter_x11", Desktop::MutterX11},
                      Case{"two_screens", Desktop::TwoScreens}, Case{"weston", Desktop::Weston},
                      Case{"mutter_wayland", Desktop::MutterWayland}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
