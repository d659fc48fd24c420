#include "app/command_line.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QStringList>
#include <cerrno>
#include <cstdlib>

#include "base/unique_fd.h"
#include "playlist/module1.h"

#ifndef LUMORA_VERSION
#error "LUMORA_VERSION is set by the build"
#endif

namespace lumora::app {
namespace {

constexpr const char* kProgram = "lumora";

// A path for a one-line message: control bytes would break the line.
std::string shown(const std::string& path) {
    std::string text;
    for (const char c : path) {
        text += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    }
    return text;
}

base::Failure refusedPath(const std::string& path, const std::string& why) {
    return base::Failure{shown(path) + ": " + why};
}

// Absolute, without empty or "." parts and without a trailing '/'. ".." is kept: through a
// symbolic link it does not simply undo the part before it.
std::string absolutePath(const std::string& path, const std::string& workingFolder) {
    const std::string joined = path.starts_with('/') ? path : workingFolder + "/" + path;
    std::string clean;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) {
            end = joined.size();
        }
        const std::string_view part(joined.data() + start, end - start);
        if (!part.empty() && part != ".") {
            clean += '/';
            clean += part;
        }
        start = end + 1;
    }
    return clean.empty() ? "/" : clean;
}

std::string reasonFor(int error) {
    switch (error) {
        case ENOENT:
            return "no such file or folder";
        case ENOTDIR:
            return "a part of the path is not a folder";
        case EACCES:
        case EPERM:
            return "permission denied";
        case ENAMETOOLONG:
            return "the name is too long";
        case ELOOP:
            return "too many symbolic links";
        default:
            return "cannot be read (error " + std::to_string(error) + ")";
    }
}

// The folder as the file system resolves it: ".." after a symbolic link goes up from where the
// link leads, as the scan's own listings would.
base::Result<std::string> resolvedFolder(const std::string& given, const std::string& folder) {
    char* resolved = ::realpath(folder.c_str(), nullptr);
    if (!resolved) {
        return refusedPath(given, reasonFor(errno));
    }
    std::string path = resolved;
    std::free(resolved);  // NOLINT: realpath's own buffer
    if (base::Result<> scannable = playlist::Module1::scannableStart(path); !scannable.ok()) {
        return refusedPath(given, "a folder with a line break in its name cannot be shown");
    }
    return path;
}

// The folder the show uses for `path`: the folder itself, or a picture's folder.
base::Result<CommandLine> pictureFolderFor(const std::string& given,
                                           const std::string& workingFolder) {
    if (given.empty()) {
        return base::Failure{"an empty path names no folder or picture"};
    }
    const std::string path = absolutePath(given, workingFolder);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return refusedPath(given, reasonFor(errno));
    }
    CommandLine line;
    if (S_ISDIR(info.st_mode)) {
        DIR* folder = ::opendir(path.c_str());
        if (!folder) {
            return refusedPath(given, "the folder cannot be read: " + reasonFor(errno));
        }
        ::closedir(folder);
        base::Result<std::string> resolved = resolvedFolder(given, path);
        if (!resolved.ok()) {
            return base::Failure{resolved.error()};
        }
        line.pictureFolder = std::move(resolved).value();
        return line;
    }
    if (!S_ISREG(info.st_mode) || !playlist::Module1::isPictureName(path)) {
        return refusedPath(given, "not a folder or a picture file");
    }
    const base::UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        return refusedPath(given, "the picture cannot be read: " + reasonFor(errno));
    }
    base::Result<std::string> resolved = resolvedFolder(given, folderOf(path));
    if (!resolved.ok()) {
        return base::Failure{resolved.error()};
    }
    line.pictureFolder = std::move(resolved).value();
    return line;
}

// Qt names the program in the usage line by how it was started (or a placeholder before the
// application object exists); the help says lumora.
std::string usageUnderItsName(std::string help) {
    const std::string usage = "Usage: ";
    const size_t options = help.find(" [options]");
    if (help.starts_with(usage) && options != std::string::npos) {
        help.replace(usage.size(), options - usage.size(), kProgram);
    }
    return help;
}

// The arguments that are not options, in their original bytes: everything after "--", and
// anything else that does not start with '-' (a lone "-" is a name too). Every option of the
// program is a flag, so no option takes the argument after it.
std::vector<std::string> pathArguments(const std::vector<std::string>& args) {
    std::vector<std::string> paths;
    bool afterDashes = false;
    for (const std::string& arg : args) {
        if (!afterDashes && arg == "--") {
            afterDashes = true;
        } else if (afterDashes || arg == "-" || !arg.starts_with('-')) {
            paths.push_back(arg);
        }
    }
    return paths;
}

}  // namespace

std::string folderOf(const std::string& absolutePath) {
    const size_t slash = absolutePath.rfind('/');
    return slash == 0 ? "/" : absolutePath.substr(0, slash);
}

base::Result<CommandLine> readCommandLine(const std::vector<std::string>& args,
                                          const std::string& workingFolder) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Full-screen picture slideshow of a folder tree of pictures.");
    const QCommandLineOption help({"h", "help"}, "Show this help and end.");
    const QCommandLineOption version({"v", "version"}, "Show the version and end.");
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(
        "FOLDER|PICTURE",
        "Show this folder (three levels deep), or this picture's folder, instead of the sample "
        "collection.",
        "[FOLDER|PICTURE]");
    QStringList qtArgs{kProgram};
    for (const std::string& arg : args) {
        qtArgs << QString::fromLocal8Bit(arg.data(), static_cast<qsizetype>(arg.size()));
    }
    if (!parser.parse(qtArgs)) {
        return base::Failure{parser.errorText().toStdString() + " Try 'lumora --help'."};
    }
    CommandLine line;
    if (parser.isSet(help)) {
        line.answer = usageUnderItsName(parser.helpText().toStdString());
        return line;
    }
    if (parser.isSet(version)) {
        line.answer = std::string(kProgram) + " " + LUMORA_VERSION + "\n";
        return line;
    }
    const std::vector<std::string> paths = pathArguments(args);
    if (paths.size() > 1) {
        return base::Failure{"one folder or picture at most, not " + std::to_string(paths.size()) +
                             " (" + shown(paths[0]) + ", " + shown(paths[1]) + ", ...)"};
    }
    if (paths.empty()) {
        return line;
    }
    return pictureFolderFor(paths[0], workingFolder);
}

base::Result<CommandLine> readCommandLine(int argc, char** argv) {
    std::string workingFolder = "/";
    if (char* cwd = ::getcwd(nullptr, 0)) {
        workingFolder = cwd;
        std::free(cwd);  // NOLINT: getcwd's own buffer
    }
    return readCommandLine(std::vector<std::string>(argv + 1, argv + argc), workingFolder);
}

std::string refusalLine(const std::string& why) {
    return std::string(kProgram) + ": " + why + "\n";
}

}  // namespace lumora::app
