// Makes the benchmark corpus, the same bytes every time: photo-like JPEGs of camera sizes (one
// with an Adobe RGB profile) and a
// folder tree of 20,000 files shaped like a real picture collection.
//   lumora_corpus <folder>     (skips whatever is already there)

#include <sys/stat.h>
#include <unistd.h>

#include <QColorSpace>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Smooth shapes, gradients and grain: the mix that makes a camera photo's entropy decoding work.
QImage photoLike(int w, int h, uint32_t seed) {
    QImage image(w, h, QImage::Format_RGB32);
    uint32_t state = seed;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double fy = static_cast<double>(y) / h;
        for (int x = 0; x < w; ++x) {
            const double fx = static_cast<double>(x) / w;
            state = state * 1664525u + 1013904223u;
            const int grain = static_cast<int>((state >> 24) % 24) - 12;
            const double wave = std::sin(fx * 37 + fy * 11) * std::cos(fy * 23 - fx * 5);
            const int r = static_cast<int>(120 + 90 * wave + 40 * fx) + grain;
            const int g = static_cast<int>(100 + 70 * std::sin(fy * 19) + 50 * fy) + grain;
            const int b = static_cast<int>(90 + 80 * std::cos((fx + fy) * 29)) + grain;
            row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

void photo(const fs::path& path, int w, int h, uint32_t seed, const char* format = "JPG",
           const QColorSpace& profile = {}) {
    if (fs::exists(path)) {
        return;
    }
    std::printf("  %s (%dx%d)\n", path.filename().c_str(), w, h);
    std::fflush(stdout);
    const fs::path partial = path.string() + ".part";
    QImageWriter writer(QString::fromStdString(partial.string()), format);
    if (std::string_view(format) == "JPG") {
        writer.setQuality(90);
    } else if (std::string_view(format) == "TIFF") {
        writer.setCompression(1);  // LZW, the slowest of the readers
    }
    QImage image = photoLike(w, h, seed);
    image.setColorSpace(profile);  // embedded by the writer when valid
    writer.write(image);
    fs::rename(partial, path);
}

void touch(const fs::path& path) {
    std::ofstream(path, std::ios::binary);
}

// 1 + 12 + 144 + 1,728 folders within the walk's reach, eleven files in each (pictures of every
// ending, other endings, a hidden picture), a hidden folder per second-level folder and one
// folder below the depth limit under each third-level folder.
void tree(const fs::path& root) {
    if (fs::exists(root / ".complete")) {
        return;
    }
    std::printf("  tree/\n");
    std::fflush(stdout);
    static const char* kNames[] = {"a.jpg", "b.JPEG", "c.gif",     "d.bmp",   "e.tif",      "f.tga",
                                   "g.pic", "h.jpe",  "notes.txt", "raw.png", ".hidden.jpg"};
    auto fill = [](const fs::path& folder, int depth) {
        fs::create_directories(folder);
        for (const char* name : kNames) {
            touch(folder / (std::to_string(depth) + name));
        }
    };
    fill(root, 0);
    for (int a = 0; a < 12; ++a) {
        const fs::path da = root / ("album " + std::to_string(a));
        fill(da, 1);
        for (int b = 0; b < 12; ++b) {
            const fs::path db = da / ("Event" + std::to_string(b));
            fill(db, 2);
            fs::create_directories(db / ".thumbs");
            touch(db / ".thumbs" / "t.jpg");
            for (int c = 0; c < 12; ++c) {
                const fs::path dc = db / ("roll_" + std::to_string(c));
                fill(dc, 3);
                fs::create_directories(dc / "too deep");
                touch(dc / "too deep" / "x.jpg");
            }
        }
    }
    touch(root / ".complete");
}

// A photo library as cameras file it, year/month/day, 40 pictures a day: empty files named like
// pictures (the scan only lists them) but for the first of the playlist, a small solid green JPEG
// that the listing benchmarks watch for on screen.
void library(const fs::path& root, int years, int months, int days) {
    if (fs::exists(root / ".complete")) {
        return;
    }
    std::printf("  %s/\n", root.filename().c_str());
    std::fflush(stdout);
    char name[32];
    for (int y = 0; y < years; ++y) {
        for (int m = 1; m <= months; ++m) {
            for (int d = 1; d <= days; ++d) {
                std::snprintf(name, sizeof name, "%d/%02d/%02d", 2000 + y, m, d);
                const fs::path day = root / name;
                fs::create_directories(day);
                for (int i = 0; i < 40; ++i) {
                    std::snprintf(name, sizeof name, "IMG_%04d.jpg", i);
                    touch(day / name);
                }
            }
        }
    }
    QImage first(400, 300, QImage::Format_RGB32);
    first.fill(QColor(30, 200, 60));
    first.save(QString::fromStdString((root / "2000/01/01/IMG_0000.jpg").string()), "JPG", 95);
    touch(root / ".complete");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumora_corpus <folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    fs::create_directories(root / "show");
    std::printf("corpus in %s\n", root.c_str());
    photo(root / "photo-12mp.jpg", 4032, 3024, 6);  // phone photos, decoded at M/8
    photo(root / "photo-24mp.jpg", 6000, 4000, 1);
    photo(root / "photo-48mp.jpg", 8064, 6048, 7);
    photo(root / "photo-36mp.jpg", 7360, 4912, 2);
    photo(root / "pano-70mp.jpg", 11520, 6080, 3);
    photo(root / "pano-20000x100.jpg", 20000, 100, 4);
    // The same 24 MP photo with an Adobe RGB (1998) profile embedded, for the colour conversion.
    photo(root / "photo-24mp-adobe.jpg", 6000, 4000, 1, "JPG", QColorSpace(QColorSpace::AdobeRgb));
    // Twenty 24 MP photos for the show: four different ones, linked five times each.
    for (int i = 0; i < 4; ++i) {
        photo(root / ("show-src-" + std::to_string(i) + ".jpg"), 6000, 4000, 10 + i);
    }
    for (int i = 0; i < 20; ++i) {
        const fs::path link = root / "show" / ("photo" + std::to_string(100 + i) + ".jpg");
        if (!fs::exists(link)) {
            fs::create_hard_link(root / ("show-src-" + std::to_string(i % 4) + ".jpg"), link);
        }
    }
    // A show of 12 MP phone photos: one photo, linked twenty times.
    fs::create_directories(root / "show-12mp");
    for (int i = 0; i < 20; ++i) {
        const fs::path link = root / "show-12mp" / ("phone" + std::to_string(i) + ".jpg");
        if (!fs::exists(link)) {
            fs::create_hard_link(root / "photo-12mp.jpg", link);
        }
    }
    // The slowest picture the loader allows: 48 MP in a format that cannot be decoded reduced.
    fs::create_directories(root / "slowest");
    photo(root / "slowest" / "lzw-48mp.tif", 8000, 6000, 5, "TIFF");
    // One picture alone, for showing one picture with the whole program.
    fs::create_directories(root / "one");
    if (!fs::exists(root / "one" / "photo.jpg")) {
        fs::create_hard_link(root / "photo-24mp.jpg", root / "one" / "photo.jpg");
    }
    tree(root / "tree");
    library(root / "library-1", 1, 1, 1);        // 40 pictures: the memory's baseline
    library(root / "library-10k", 5, 10, 5);     // 250 day folders
    library(root / "library-100k", 10, 10, 25);  // 2,500 day folders
    return 0;
}
