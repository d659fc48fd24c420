/*
 * stats sorts a copy of the samples to get the median and range. printTable turns each Row into
 * one Markdown line, pairs subject and reference samples by index to get ratios, and lets the
 * row's met callback decide the verdict. psnr compares two pictures channel by channel.
 */
#pragma once
// The benchmark's table: each row pairs the subject with its reference, round by round, and
// prints the medians, the ranges and the median of the per-round ratios.

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Stats {
    double median = 0, min = 0, max = 0;
};

// The vector is taken by value, so sorting leaves the caller's samples in their round order. An
// empty vector gives all zeros. With an even count the median is the mean of the middle two: {4,
// 1, 3, 2} sorts to 1 2 3 4 and gives 2.5, range 1 to 4.
inline Stats stats(std::vector<double> v) {
    if (v.empty()) {
        return {};
    }
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

struct Row {
    std::string what;
    std::string unit;
    std::string reference;
    // Index i of both lists comes from the same round. An empty ref prints a dash in both
    // reference columns.
    std::vector<double> subject, ref;
    std::string target;
    // It is called for every row, so it must be set. It receives the ratio stats as all zeros when
    // there are no pairs.
    std::function<bool(const Stats& subject, const Stats& ratio)> met;
};

// Median first, then the range, each with `digits` decimals: {2.5, 1, 4} in ms prints "2.5 ms
// (1.0–4.0)".
inline std::string format(const Stats& s, const std::string& unit, int digits = 1) {
    char text[128];
    std::snprintf(text, sizeof text, "%.*f %s (%.*f–%.*f)", digits, s.median, unit.c_str(), digits,
                  s.min, digits, s.max);
    return text;
}

inline void printTable(const std::vector<Row>& rows) {
    std::printf(
        "\n| measurement | subject: median (min–max) | reference | reference: median "
        "(min–max) | paired ratio: median (min–max) | target | met |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const Row& row : rows) {
        const Stats s = stats(row.subject);
        std::vector<double> ratios;
        // Ratios are made only for rounds present in both lists. Extra rounds on one side still
        // count in that side's own column.
        for (size_t i = 0; i < std::min(row.subject.size(), row.ref.size()); ++i) {
            ratios.push_back(row.subject[i] / row.ref[i]);
        }
        const Stats r = stats(ratios);
        const std::string refText = row.ref.empty() ? "–" : format(stats(row.ref), row.unit);
        std::string ratioText = "–";
        if (!ratios.empty()) {
            ratioText = format(r, "×", 2);
        }
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", row.what.c_str(),
                    format(s, row.unit).c_str(), row.reference.c_str(), refText.c_str(),
                    ratioText.c_str(), row.target.c_str(), row.met(s, r) ? "yes" : "**no**");
        std::fflush(stdout);
    }
}

// Peak signal-to-noise ratio of two pictures of the same size, in dB (99 when equal).
inline double psnr(const QImage& a0, const QImage& b0) {
    // Converting both to RGB32 lets every scan line be read as QRgb values whatever the source
    // format. b is walked with a's sizes, so the two must match.
    const QImage a = a0.convertToFormat(QImage::Format_RGB32);
    const QImage b = b0.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (int d : {qRed(pa[x]) - qRed(pb[x]), qGreen(pa[x]) - qGreen(pb[x]),
                          qBlue(pa[x]) - qBlue(pb[x])}) {
                sum += d * d;
            }
        }
    }
    // The squared error is averaged over three channels per pixel. Equal pictures would divide by
    // zero here, so they return 99. An error of 1 gives 10 × log10(65025), about 48.1 dB.
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace bench
