// The scan against a reference walk written from the rules alone, over seeded random trees of
// folders, pictures, other files and hidden entries up to five levels deep.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_list.h"
#include "base/string_list.h"
#include "playlist/module1.h"
#include "support/temp_tree.h"

using namespace lumora;

namespace {

using Lines = std::vector<std::string>;

// One generated entry; only folders get children, so a file's children stay empty.
struct Node {
    std::string name;
    bool folder = false;
    std::vector<Node> children;
};

// Names that collide when case is ignored, sit around '_' (between the upper- and lower-case
// letters), and end in every picture ending in mixed case, near misses included.
class TreeMaker {
  public:
    // A fixed seed gives the same tree on every run, so the seed named by SCOPED_TRACE reproduces
    // a failing tree.
    explicit TreeMaker(unsigned seed) : rng_(seed) {}

    Node make() {
        Node root;
        root.folder = true;
        fill(root, 1);
        return root;
    }

  private:
    // Uniform in [0, n-1]; every call passes n of at least 1, so pick(7) gives zero to six
    // children.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // One to three pieces joined, e.g. pick(3) = 2 gives three pieces such as "A", "_" and "jpeg",
    // making "A_jpeg"; a stem is never empty.
    std::string stem() {
        static const char* const kPieces[] = {"a", "A", "b", "B",        "_",  "0",
                                              "~", "-", " ", "\xc3\xa9", "Zz", "jpeg"};
        std::string s;
        for (int n = 1 + pick(3); n > 0; --n) {
            s += kPieces[pick(std::size(kPieces))];
        }
        return s;
    }

    std::string fileName() {
        static const char* const kEndings[] = {
            ".jpg", ".JPG", ".jpeg", ".JPEG", ".jpe", ".Gif", ".bmp", ".tif",  ".TIFF", ".pic",
            ".tga", "tiff", "jpeg",  ".png",  ".txt", ".jp",  "jpg",  ".jpgx", "",      ".TgA"};
        // Some endings have no dot, so a stem "b" with "tiff" makes "btiff", which isPicture still
        // accepts because only the last four bytes count.
        return stem() + kEndings[pick(std::size(kEndings))];
    }

    // Kinds 0 to 2 make a folder only while level is below 5, so the deepest folders, at level 5,
    // hold files only; kind 9 hides the entry, file or folder alike.
    void fill(Node& folder, int level) {
        std::set<std::string> taken;
        for (int n = pick(7); n > 0; --n) {
            Node child;
            const int kind = pick(10);
            child.folder = level < 5 && kind < 3;
            child.name = child.folder ? stem() : fileName();
            if (kind == 9) {
                child.name = "." + child.name;  // hidden, file or folder
            }
            // A repeated name is dropped, not redrawn, so a folder can end up with fewer children;
            // names that differ only in case are kept, since the set compares bytes.
            if (!taken.insert(child.name).second) {
                continue;
            }
            if (child.folder) {
                fill(child, level + 1);
            }
            folder.children.push_back(std::move(child));
        }
    }

    std::mt19937 rng_;
};

void write(const Node& folder, const std::string& path) {
    std::filesystem::create_directory(path);
    for (const Node& child : folder.children) {
        const std::string childPath = path + "/" + child.name;
        if (child.folder) {
            write(child, childPath);
        } else {
            std::ofstream(childPath) << "x";
        }
    }
}

// ASCII-case-insensitive, then by the exact bytes.
bool inNameOrder(const Node* a, const Node* b) {
    // Folds ASCII letters only, so '_' (below 'a' once folded) sorts first: "A_" comes before
    // "AB", though by exact bytes "AB" comes first.
    const auto lowered = [](std::string s) {
        for (char& c : s) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return s;
    };
    const std::string la = lowered(a->name);
    const std::string lb = lowered(b->name);
    // The byte tie-break orders names that fold alike, e.g. "A" before "a", so the sort has a
    // single answer.
    return la != lb ? la < lb : a->name < b->name;
}

std::vector<const Node*> visible(const Node& folder, bool folders) {
    std::vector<const Node*> out;
    for (const Node& child : folder.children) {
        // Names are never empty (a stem has at least one piece), so name[0] is always a real byte.
        if (child.folder == folders && child.name[0] != '.') {
            out.push_back(&child);
        }
    }
    std::sort(out.begin(), out.end(), inNameOrder);
    return out;
}

// Looks at the last four bytes folded to lower case; names under four bytes never match. ".TgA"
// passes as ".tga", while ".png", ".jpgx" and "x.jp" fail.
bool isPicture(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    for (const char* ending :
         {"jpeg", ".jpg", ".gif", ".bmp", ".tif", ".jpe", ".pic", ".tga", "tiff"}) {
        if (tail == ending) {
            return true;
        }
    }
    return false;
}

struct Reference {
    Lines listFile;
    Lines playlist;
};

// Folder order: the start, all its visible subfolders, then for each of those its subfolders
// followed by their subfolders; nothing deeper than three levels below the start is listed. Each
// folder in that order adds its visible pictures in name order.
Reference referenceWalk(const Node& root, const std::string& start) {
    std::vector<std::pair<std::string, const Node*>> order{{start + "/", &root}};
    const auto level1 = visible(root, true);
    for (const Node* one : level1) {
        order.emplace_back(start + "/" + one->name + "/", one);
    }
    for (const Node* one : level1) {
        const std::string onePath = start + "/" + one->name + "/";
        const auto level2 = visible(*one, true);
        for (const Node* two : level2) {
            order.emplace_back(onePath + two->name + "/", two);
        }
        for (const Node* two : level2) {
            for (const Node* three : visible(*two, true)) {
                order.emplace_back(onePath + two->name + "/" + three->name + "/", three);
            }
        }
    }
    Reference ref;
    for (const auto& [path, node] : order) {
        ref.listFile.push_back(path);
        for (const Node* file : visible(*node, false)) {
            if (isPicture(file->name)) {
                ref.playlist.push_back(path + file->name);
            }
        }
    }
    return ref;
}

// Splits on CR LF. wellFormed goes false when a last piece has no CR LF: "x\r\ny" gives {"x", "y"}
// and false, while empty text gives no lines and true.
Lines crlfLines(const std::string& text, bool* wellFormed) {
    Lines lines;
    *wellFormed = text.empty() || text.size() >= 2;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find("\r\n", from);
        if (end == std::string::npos) {
            *wellFormed = false;
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

TEST(ScanModel, RandomTreesMatchTheReferenceWalk) {
    constexpr unsigned kTrees = 300;
    for (unsigned seed = 1; seed <= kTrees; ++seed) {
        SCOPED_TRACE("tree seed " + std::to_string(seed));
        testing_support::TempTree tree{testing_support::TempTree::Storage::Memory};
        ASSERT_TRUE(tree.ok());
        const Node root = TreeMaker(seed).make();
        const std::string start = tree.path("P");
        write(root, start);

        base::FileList list;
        base::StringList files;
        const std::string listFile = tree.path("cache/TEST.TXT");
        // The start is passed without a trailing '/', yet the first line the reference expects is
        // start + "/".
        const base::Result<> result = playlist::Module1::scanFolders(start, list, files, listFile);
        ASSERT_TRUE(result.ok()) << result.error();

        const Reference ref = referenceWalk(root, start);
        // Read in binary so the CR bytes reach crlfLines as written.
        std::ifstream in(listFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        bool wellFormed = false;
        EXPECT_EQ(crlfLines(text.str(), &wellFormed), ref.listFile);
        EXPECT_TRUE(wellFormed) << "every line ends in CR LF";

        Lines playlist;
        for (int i = 0; i < files.count(); ++i) {
            playlist.push_back(files.entry(i));
        }
        EXPECT_EQ(playlist, ref.playlist);
        // Stops at the first tree with a failure; every earlier seed has passed.
        if (HasFailure()) {
            return;  // one tree's diff is enough to read
        }
    }
}

}  // namespace
