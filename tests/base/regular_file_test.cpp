#include "base/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/temp_tree.h"

using namespace lumora;

namespace {

// Anything but a regular file is refused before it is read: a FIFO without a writer must not
// stop the open, and a device must not be handed on.
TEST(OpenRegularFileTest, OpensOnlyRegularFilesAndNeverWaits) {
    testing_support::TempTree tree;
    tree.file("plain", "four");
    tree.folder("folder");
    ASSERT_EQ(mkfifo(tree.path("pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string error;  // empty: opens
    };
    const Case cases[] = {
        {tree.path("plain"), ""},
        {tree.path("folder"), "not a regular file"},
        {tree.path("pipe"), "not a regular file"},
        {"/dev/null", "not a regular file"},
        {tree.path("missing"), std::strerror(ENOENT)},  // the system's words, in its language
    };
    for (const Case& c : cases) {
        const base::Result<base::RegularFile> opened = base::openRegularFile(c.path);
        EXPECT_EQ(opened.error(), c.error) << c.path;
        if (opened.ok()) {
            EXPECT_GE(opened.value().fd.get(), 0) << c.path;
            EXPECT_EQ(opened.value().status.st_size, 4) << c.path;
        }
    }
}

TEST(OpenRegularFileTest, CreatesAFileForWritingButNeverAFifosWriter) {
    testing_support::TempTree tree;
    ASSERT_EQ(mkfifo(tree.path("pipe").c_str(), 0600), 0);
    constexpr int kCreate = O_WRONLY | O_CREAT | O_TRUNC;
    EXPECT_TRUE(base::openRegularFile(tree.path("new"), kCreate).ok());
    const base::Result<base::RegularFile> pipe = base::openRegularFile(tree.path("pipe"), kCreate);
    EXPECT_FALSE(pipe.ok());
    EXPECT_EQ(pipe.error(), std::strerror(ENXIO));  // no reader: refused at once
}

}  // namespace
