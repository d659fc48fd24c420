// The worker on its own: every format decodes after the lock-down and comes back in shared
// memory, the lock holds, and a worker that faults is ended and reaped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/unique_fd.h"
#include "support/crafted_pictures.h"
#include "support/temp_tree.h"
#include "worker_fixture.h"

using namespace lumora;

namespace {

using testing_support::misbehavingWorker;

class WorkerProcessTest : public testing::Test {
  protected:
    std::unique_ptr<decoder::WorkerProcess> startWorker() {
        auto worker = decoder::WorkerProcess::start(misbehavingWorker(deadline));
        EXPECT_TRUE(worker.ok()) << worker.error();
        return std::move(worker).valueOr(nullptr);
    }
    base::Result<system::Picture> decode(decoder::WorkerProcess& worker, const std::string& path,
                                         int maxW = 0, int maxH = 0) {
        const base::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        EXPECT_GE(fd.get(), 0) << path;
        return worker.decode(fd.get(), maxW, maxH);
    }

    TestDeadline deadline;
    testing_support::TempTree tree;
};

// Which mapping of this process holds `address`.
std::string mappingOf(const void* address) {
    std::ifstream maps("/proc/self/maps");
    const auto at = reinterpret_cast<uintptr_t>(address);
    for (std::string line; std::getline(maps, line);) {
        uintptr_t from = 0;
        uintptr_t to = 0;
        char dash = 0;
        std::istringstream in(line);
        in >> std::hex >> from >> dash >> to;
        if (at >= from && at < to) {
            return line;
        }
    }
    return {};
}

TEST_F(WorkerProcessTest, EveryFormatDecodesAfterTheLockDownIntoSharedMemory) {
    const QImage source = crafted::twoTone(40, 30);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"a.jpg", crafted::encoded(source, "JPG", 95)}, {"a.gif", crafted::gif(source)},
        {"a.bmp", crafted::encoded(source, "BMP")},     {"a.tif", crafted::encoded(source, "TIFF")},
        {"a.tga", crafted::targa(source, true, true)},  {"a.pic", crafted::softimagePic(source)},
    };
    auto worker = startWorker();
    for (const Case& c : cases) {
        const base::Result<system::Picture> result = decode(*worker, tree.file(c.name, c.bytes));
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.error();
        const QImage& image = result.value().image();
        EXPECT_EQ(image.size(), QSize(40, 30)) << c.name;
        EXPECT_EQ(result.value().naturalWidth(), 40) << c.name;
        EXPECT_GT(qRed(image.pixel(5, 5)), qBlue(image.pixel(5, 5))) << c.name << " upright";
        // No copy on this side: the pixels are the worker's memfd, mapped.
        EXPECT_NE(mappingOf(image.constBits()).find("memfd:lumora-pixels"), std::string::npos)
            << c.name;
    }
    EXPECT_TRUE(worker->confined()) << worker->unconfinedReason();
    EXPECT_TRUE(worker->usable());
}

TEST_F(WorkerProcessTest, DecodesReducedToTheBoundsAndReportsTheNaturalSize) {
    const QImage source = crafted::twoTone(400, 200);
    struct Case {
        const char* format;
        int bound;
        QSize shown;
    };
    // JPEG at 2/8 exactly, JPEG at 2/8 and then a little less, and a format read whole.
    const Case cases[] = {{"JPG", 100, {100, 50}}, {"JPG", 90, {90, 45}}, {"BMP", 100, {100, 50}}};
    auto worker = startWorker();
    for (const Case& c : cases) {
        const base::Result<system::Picture> result = decode(
            *worker, tree.file(std::string("big.") + c.format, crafted::encoded(source, c.format)),
            c.bound, c.bound);
        ASSERT_TRUE(result.ok()) << c.format << ": " << result.error();
        const QImage& image = result.value().image();
        EXPECT_EQ(image.size(), c.shown) << c.format << " " << c.bound;
        EXPECT_EQ(result.value().naturalWidth(), 400) << c.format;
        EXPECT_GT(qRed(image.pixel(5, 5)), qBlue(image.pixel(5, 5))) << c.format << " " << c.bound;
    }
}

// The lock: after it, the worker can open no file and make no socket.
TEST_F(WorkerProcessTest, LockedDownWorkerIsRefusedAFileAndASocket) {
    auto worker = startWorker();
    const base::Result<system::Picture> result = decode(*worker, tree.file("probe.jpg", "PROBE"));
    if (!worker->confined()) {
        GTEST_SKIP() << "this kernel refused the lock-down: " << worker->unconfinedReason();
    }
    EXPECT_EQ(result.error(), "open:EPERM socket:EPERM");
    EXPECT_TRUE(worker->usable()) << "a refused call is an error, not the end of the worker";
}

// On a kernel that refuses the filter the worker still decodes, unconfined, and the program says
// so once on standard error, however many pictures follow.
TEST_F(WorkerProcessTest, KernelThatRefusesTheLockDownLeavesTheWorkerRunningAndIsToldOnce) {
    decoder::WorkerLoader loader({LUMORA_REFUSING_KERNEL,
                                  decoder::kDecodeDeadline,
                                  testing_support::kTestMemoryCapMb,
                                  &deadline,
                                  {}});
    const std::string picture = tree.file("p.bmp", crafted::encodedPicture(30, 20, "BMP"));
    testing::internal::CaptureStderr();
    const base::Result<system::Picture> first = loader.load(picture);
    const base::Result<system::Picture> second = loader.load(picture);
    const base::Result<system::Picture> probe = loader.load(tree.file("probe.jpg", "PROBE"));
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(first.ok() && second.ok()) << first.error();
    EXPECT_EQ(first.value().naturalWidth(), 30);
    EXPECT_EQ(probe.error(), "open:allowed socket:allowed") << "unconfined, as the kernel left it";
    const std::string notice = "lumora: the kernel refused to confine the picture decoder";
    size_t told = 0;
    for (size_t at = said.find(notice); at != std::string::npos; at = said.find(notice, at + 1)) {
        ++told;
    }
    EXPECT_EQ(told, 1u) << said;
}

TEST_F(WorkerProcessTest, FaultsEndAndReapTheWorker) {
    struct Case {
        const char* content;
        decoder::WorkerFault fault;
        bool passDeadline;
        bool greetedFirst = true;  // else the deadline passes while the greeting is awaited
    };
    const std::string warm = tree.file("warm.bmp", crafted::encoded(crafted::twoTone(4, 4), "BMP"));
    for (const Case& c : {Case{"CRASH", decoder::WorkerFault::Died, false},
                          Case{"HANG", decoder::WorkerFault::Deadline, true},
                          Case{"HANG", decoder::WorkerFault::Deadline, true, false},
                          Case{"ALLOC", decoder::WorkerFault::MemoryCap, false},
                          Case{"CAPEXIT", decoder::WorkerFault::MemoryCap, false}}) {
        const std::string label = c.content + std::string(c.greetedFirst ? "" : ", ungreeted");
        auto worker = startWorker();
        if (c.greetedFirst) {
            ASSERT_TRUE(decode(*worker, warm).ok());
        }
        const pid_t pid = worker->pid();
        if (c.passDeadline) {
            deadline.passDeadline();
        }
        const base::Result<system::Picture> result =
            decode(*worker, tree.file("bad.jpg", c.content));
        EXPECT_FALSE(result.ok()) << label;
        EXPECT_EQ(worker->fault(), c.fault) << label;
        EXPECT_TRUE(testing_support::processGone(pid)) << label;
        EXPECT_FALSE(decode(*worker, warm).ok()) << "an ended worker decodes no more";
    }
}

// The program exits at once on Esc; a worker stuck in a decode must not outlive it.
TEST(WorkerLoaderEnd, EndAllKillsAWorkerStuckInADecode) {
    TestDeadline deadline;
    decoder::WorkerLoader loader(testing_support::misbehavingWorker(deadline));
    testing_support::TempTree tree;
    const std::string hang = tree.file("hang.jpg", "HANG");
    base::Result<system::Picture> result = base::Failure{};
    std::thread slide([&] { result = loader.load(hang); });
    while (loader.started() == 0) {
        std::this_thread::yield();
    }
    loader.endAll();
    slide.join();
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(loader.faults(), decoder::FaultCounts{}) << "ended by the program: no fault";
}

// Waits until the child `pid` has exited (it stays a zombie for its owner to reap).
void awaitExit(pid_t pid) {
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 &&
           errno == EINTR) {
    }
}

// A worker killed between two pictures (the kernel's memory killer, say) costs no picture: the
// next one goes to a new worker, and the dead one is reaped.
TEST(WorkerLoaderDeath, AWorkerDeadWhileIdleCostsNoPicture) {
    TestDeadline deadline;
    decoder::WorkerLoader loader(testing_support::misbehavingWorker(deadline));
    testing_support::TempTree tree;
    const std::string picture = tree.file("p.bmp", crafted::encodedPicture(30, 20, "BMP"));
    ASSERT_TRUE(loader.load(picture).ok());
    const std::vector<pid_t> idle = loader.idleWorkers();
    ASSERT_EQ(idle.size(), 1u);
    ::kill(idle.front(), SIGKILL);
    awaitExit(idle.front());

    const base::Result<system::Picture> next = loader.load(picture);
    EXPECT_TRUE(next.ok()) << next.error();
    EXPECT_EQ(loader.started(), 2);
    EXPECT_EQ(loader.faults().died, 1);
    EXPECT_TRUE(testing_support::processGone(idle.front())) << "reaped, not left a zombie";
    EXPECT_NE(loader.idleWorkers(), idle);

    // A worker that dies on the picture it was asked for fails that picture, and only that
    // one: it is not sent again.
    EXPECT_FALSE(loader.load(tree.file("crash.jpg", "CRASH")).ok());
    EXPECT_EQ(loader.faults().died, 2);
    EXPECT_EQ(loader.started(), 2);
    EXPECT_TRUE(loader.load(picture).ok());
}

// An abandon that comes before the decode reached its worker still ends the decode at once: the
// worker is never asked, so it stays for the next picture, and nothing counts as a fault.
TEST(WorkerLoaderAbandon, AbandonedBeforeItsWorkerIsAskedTheDecodeEndsAtOnce) {
    TestDeadline deadline;
    decoder::WorkerLoader loader(testing_support::misbehavingWorker(deadline));
    testing_support::TempTree tree;
    const std::string hang = tree.file("hang.jpg", "HANG");
    ASSERT_TRUE(loader.load(tree.file("p.bmp", crafted::encodedPicture(30, 20, "BMP"))).ok());
    const std::vector<pid_t> idle = loader.idleWorkers();
    system::DecodeAbandon abandon;
    abandon.abandon();

    HeldAtMost held(deadline, std::chrono::seconds(1));
    const base::Result<system::DecodedFile> got = loader.loadAbandonable(hang, 0, 0, abandon);
    ASSERT_TRUE(got.ok()) << got.error();
    EXPECT_FALSE(got.value().picture.ok());
    EXPECT_TRUE(held.over()) << "the decode ran on to its deadline";
    EXPECT_EQ(loader.idleWorkers(), idle);
    EXPECT_EQ(loader.faults(), decoder::FaultCounts{});
}

}  // namespace
