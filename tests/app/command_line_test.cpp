// The command line: no argument, a folder or a picture (its folder), each taken as the file
// system's bytes and relative to the working folder; anything else gets one line on standard
// error, status 2 and no run. The folder given is the one the first scan walks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "base/file_list.h"
#include "base/string_list.h"
#include "playlist/module1.h"
#include "support/temp_tree.h"
#include "support/without_root_rights.h"

using namespace lumora;

namespace {

class CommandLineTest : public testing::Test {
  protected:
    CommandLineTest() {
        tree.picture("show/b.jpg", 20, 10);
        tree.picture("show/a.jpg", 20, 10);
        // Qt takes names as UTF-8: the odd folder gets its bytes by a rename.
        tree.picture("odd/p.jpg", 20, 10);
        std::rename(tree.path("odd").c_str(), tree.path("with space \xff\xfe").c_str());
        tree.file("notes.txt");
        mkfifo(tree.path("pipe.jpg").c_str(), 0600);
        // link/.. is target as the file system resolves it, not the tree's root.
        tree.picture("target/t.jpg", 20, 10);
        tree.folder("target/inner");
        static_cast<void>(symlink(tree.path("target/inner").c_str(), tree.path("link").c_str()));
        tree.picture("line\nbreak/p.jpg", 20, 10);
    }
    // The first entry the first scan of `folder` puts in the playlist.
    std::string firstScanned(const std::string& folder) const {
        base::FileList fileList;
        base::StringList files;
        static_cast<void>(
            playlist::Module1::scanFolders(folder, fileList, files, tree.path("cache/TEST.TXT")));
        return files.count() > 0 ? files.entry(0) : std::string();
    }

    testing_support::TempTree tree;
};

TEST_F(CommandLineTest, TakesAFolderOrAPictureAsTheShowsFolder) {
    const std::string show = tree.path("show");
    const std::string odd = tree.path("with space \xff\xfe");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> folder;  // none: the sample collection
        std::string firstPicture;           // the first the first scan of the folder lists
    };
    const Case cases[] = {
        {"none", {}, std::nullopt, ""},
        {"a folder", {show}, show, "a.jpg"},
        {"a folder with a trailing slash", {show + "/"}, show, "a.jpg"},
        {"a picture", {show + "/b.jpg"}, show, "a.jpg"},
        {"relative", {"./show/../show/./b.jpg"}, show, "a.jpg"},
        {"through a symbolic link and ..", {"link/.."}, tree.path("target"), "t.jpg"},
        {"a picture through a symbolic link and ..",
         {"link/../t.jpg"},
         tree.path("target"),
         "t.jpg"},
        {"spaces and bytes that are not UTF-8", {odd + "/p.jpg"}, odd, "p.jpg"},
        {"a name after --", {"--", "show"}, show, "a.jpg"},
    };
    for (const Case& c : cases) {
        const base::Result<app::CommandLine> line = app::readCommandLine(c.args, tree.root());
        ASSERT_TRUE(line.ok()) << c.name << ": " << line.error();
        EXPECT_FALSE(line.value().answer) << c.name << ": runs the show";
        EXPECT_EQ(line.value().pictureFolder, c.folder) << c.name;
        if (c.folder) {
            EXPECT_EQ(firstScanned(*line.value().pictureFolder), *c.folder + "/" + c.firstPicture)
                << c.name;
        }
    }
}

TEST_F(CommandLineTest, AnswersEverythingElseAndDoesNotRun) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out;  // the start of standard output
        std::string err;  // all of standard error
    };
    const Case cases[] = {
        {"missing", {"gone"}, 2, "", "lumora: gone: no such file or folder\n"},
        {"spaces shown as they are",
         {"with space/gone"},
         2,
         "",
         "lumora: with space/gone: no such file or folder\n"},
        {"a lone - is a name", {"-"}, 2, "", "lumora: -: no such file or folder\n"},
        {"a line break in the folder's name",
         {"line\nbreak"},
         2,
         "",
         "lumora: line?break: a folder with a line break in its name cannot be shown\n"},
        {"a picture in a folder with a line break",
         {"line\nbreak/p.jpg"},
         2,
         "",
         "lumora: line?break/p.jpg: a folder with a line break in its name cannot be shown\n"},
        {"a FIFO named like a picture",
         {"pipe.jpg"},
         2,
         "",
         "lumora: pipe.jpg: not a folder or a picture file\n"},
        {"a file that is no picture",
         {"notes.txt"},
         2,
         "",
         "lumora: notes.txt: not a folder or a picture file\n"},
        {"inside a file",
         {"notes.txt/a.jpg"},
         2,
         "",
         "lumora: notes.txt/a.jpg: a part of the path is not a folder\n"},
        {"empty", {""}, 2, "", "lumora: an empty path names no folder or picture\n"},
        {"two paths",
         {"show", "notes.txt"},
         2,
         "",
         "lumora: one folder or picture at most, not 2 (show, notes.txt, ...)\n"},
        {"an unknown option",
         {"--shuffle"},
         2,
         "",
         "lumora: Unknown option 'shuffle'. Try 'lumora --help'.\n"},
        {"--help", {"--help"}, 0, "Usage: lumora [options] [FOLDER|PICTURE]\n", ""},
        {"--version", {"--version"}, 0, "lumora ", ""},
    };
    for (const Case& c : cases) {
        const base::Result<app::CommandLine> line = app::readCommandLine(c.args, tree.root());
        // A refusal ends with kBadArgumentStatus, an answer with 0.
        EXPECT_EQ(line.ok() ? 0 : app::kBadArgumentStatus, c.status) << c.name;
        const std::string out = line.ok() ? line.value().answer.value_or("") : "";
        EXPECT_EQ(out.substr(0, c.out.size()), c.out) << c.name;
        EXPECT_EQ(line.ok() ? "" : app::refusalLine(line.error()), c.err) << c.name;
        if (line.ok()) {
            EXPECT_TRUE(line.value().answer) << c.name << ": does not run";
            EXPECT_FALSE(line.value().pictureFolder) << c.name;
        }
    }
}

TEST(PictureFolder, IsWhereThePathNamesItsLastPart) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {{"/x.jpg", "/"}, {"/a/x.jpg", "/a"}, {"/a/b/x.jpg", "/a/b"}};
    for (const auto& c : cases) {
        EXPECT_EQ(app::folderOf(c.path), c.folder) << c.path;
    }
}

// A folder or a picture the user may not read is refused before any window opens.
TEST_F(CommandLineTest, RefusesWhatCannotBeRead) {
    testing_support::openToNobody(tree.root());
    const std::string locked = tree.folder("locked");
    chmod(locked.c_str(), 0300);
    const std::string picture = tree.picture("secret.jpg", 20, 10);
    chmod(picture.c_str(), 0200);
    testing_support::WithoutRootRights nobody;
    ASSERT_TRUE(nobody.active());
    const base::Result<app::CommandLine> folder = app::readCommandLine({"locked"}, tree.root());
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(app::refusalLine(folder.error()),
              "lumora: locked: the folder cannot be read: permission denied\n");
    const base::Result<app::CommandLine> file = app::readCommandLine({"secret.jpg"}, tree.root());
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(app::refusalLine(file.error()),
              "lumora: secret.jpg: the picture cannot be read: permission denied\n");
}

}  // namespace
