// What the picture set costs at start: art::prepareAll() in a fresh process (every picture
// painted for the first time, glyphs and all), then the same pictures painted again and again
// once everything is warm, at the device pixel ratio given.
//
//   picture_timing [--ratio r] [--repeat n]
//
// Lines starting with "@" are for bench/run-all.sh.

#include "art/fonts.h"
#include "art/pictures.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;
using kelvarn::art::catalogue;

double msSince(Steady::time_point from)
{
    return std::chrono::duration<double, std::milli>(Steady::now() - from).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    double ratio = 1;
    int repeat = 20;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--ratio") && i + 1 < argc)
            ratio = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "-platform") && i + 1 < argc)
            ++i;
        else {
            std::fprintf(stderr, "usage: %s [--ratio r] [--repeat n]\n", argv[0]);
            return 2;
        }
    }
    if (ratio <= 0)
        return 2;

    QGuiApplication app(argc, argv);
    // The system's font database is read on first use, whichever program uses it first; the
    // game's own faces are added to it after.
    Steady::time_point start = Steady::now();
    QFontDatabase::families();
    const double databaseMs = msSince(start);
    start = Steady::now();
    kelvarn::art::registerFonts();
    const double fontsMs = msSince(start);
    qint64 fontBytes = 0;
    for (const char* font : { ":/kelvarn/fonts/Blankenburg.ttf", ":/kelvarn/fonts/LiberationSans-Regular.ttf",
             ":/kelvarn/fonts/LiberationSans-Bold.ttf" })
        fontBytes += QResource(QString::fromLatin1(font)).uncompressedSize();

    kelvarn::art::setDevicePixelRatio(ratio);
    start = Steady::now();
    kelvarn::art::prepareAll();
    const double coldMs = msSince(start);

    // Warm: every picture rendered again, the set as a whole and each picture on its own.
    std::vector<double> setMs;
    std::array<std::vector<double>, kelvarn::art::pictureCount> eachMs;
    std::size_t bytes = 0;
    for (int r = 0; r < repeat; ++r) {
        const Steady::time_point setStart = Steady::now();
        for (std::size_t p = 0; p < catalogue.size(); ++p) {
            const Steady::time_point one = Steady::now();
            const QImage image = kelvarn::art::render(catalogue[p].picture, ratio);
            eachMs[p].push_back(msSince(one));
            if (r == 0)
                bytes += std::size_t(image.sizeInBytes());
        }
        setMs.push_back(msSince(setStart));
    }

    std::printf("font database %.2f ms, registerFonts %.2f ms (%.0f KiB of embedded faces)\n", databaseMs, fontsMs,
                double(fontBytes) / 1024.0);
    std::printf("ratio %g: prepareAll (first, cold) %.2f ms, all pictures again (warm, "
                "median of %d) %.2f ms, %.0f KiB of pixels\n",
                ratio, coldMs, repeat, median(setMs), double(bytes) / 1024.0);
    std::vector<std::pair<double, std::size_t>> costly;
    for (std::size_t p = 0; p < catalogue.size(); ++p)
        costly.emplace_back(median(eachMs[p]), p);
    std::sort(costly.rbegin(), costly.rend());
    std::printf("dearest pictures (warm):");
    for (std::size_t i = 0; i < 5 && i < costly.size(); ++i)
        std::printf(" %s %.2f ms%s", qPrintable(QString::fromUtf16(catalogue[costly[i].second].name)), costly[i].first,
                    i + 1 < 5 ? "," : "\n");
    const int key = int(ratio * 100 + 0.5);
    std::printf("@ pictures.r%d.fontdb %.3f\n", key, databaseMs);
    std::printf("@ pictures.r%d.fonts %.3f\n@ pictures.r%d.cold %.3f\n@ pictures.r%d.warm %.3f\n@ pictures.r%d.kib %.1f\n",
                key, fontsMs, key, coldMs, key, median(setMs), key, double(bytes) / 1024.0);
    return 0;
}
