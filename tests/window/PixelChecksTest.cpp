// Checks the screenshots that the window tour (tour.scn, played by haulroad-play under a virtual
// display) wrote into the current folder, by plain pixel statistics.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace {

struct Image {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

    struct Rgb {
        float r, g, b;
    };
    Rgb at(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 3;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    /// The share of pixels in the box (fractions of the image) for which `match` holds.
    template <class F>
    double share(double x0, double y0, double x1, double y1, F match) const {
        int hit = 0, all = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                ++all;
                hit += match(at(x, y)) ? 1 : 0;
            }
        }
        return all ? static_cast<double>(hit) / all : 0;
    }
    Rgb mean(double x0, double y0, double x1, double y1) const {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const Rgb c = at(x, y);
                r += c.r;
                g += c.g;
                b += c.b;
                ++n;
            }
        }
        n = n ? n : 1;
        return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n)};
    }
};

Image load(const std::string& file) {
    Image img;
    int channels = 0;
    img.pixels.reset(stbi_load(file.c_str(), &img.width, &img.height, &channels, 3));
    return img;
}

bool near(Image::Rgb c, float r, float g, float b, float tolerance) {
    return std::fabs(c.r - r) < tolerance && std::fabs(c.g - g) < tolerance && std::fabs(c.b - b) < tolerance;
}

// The panel background of the window's UI (UiPainter::kPanelColor, over the sky).
bool isPanel(Image::Rgb c) {
    return near(c, 0.13f, 0.18f, 0.31f, 0.06f);
}

// The truck's paint (the red of the shipped truck material, lit).
bool isTruck(Image::Rgb c) {
    return c.r > 0.35f && c.r > 2.2f * c.g && c.r > 2.2f * c.b;
}

double distance(Image::Rgb a, Image::Rgb b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

Image mustLoad(const std::string& file) {
    Image img = load(file);
    EXPECT_TRUE(img.pixels) << file << " was not written by the window tour";
    return img;
}

TEST(WindowTour, TheMainMenuAndTheLevelSelectionDrawTheirPanels) {
    for (const char* file : {"menu.png", "levels.png"}) {
        const Image shot = mustLoad(file);
        if (!shot.pixels) continue;
        EXPECT_GT(shot.share(0.25, 0, 0.75, 0.5, isPanel), 0.15) << "no panel in the top middle of " << file;
    }
    // The gameplay view has no panel in the middle (the HUD sits at the top edge).
    const Image summer = mustLoad("summer-driving.png");
    if (summer.pixels) {
        EXPECT_LT(summer.share(0.25, 0.3, 0.75, 1, isPanel), 0.01);
    }
}

bool isGrass(Image::Rgb c) {
    return c.g > 1.2f * c.r && c.g > 1.2f * c.b;
}
bool isSnow(Image::Rgb c) {
    return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
}

// The band below the horizon, where the ground beside the road shows.
TEST(WindowTour, TheSummerGroundDiffersFromTheWinterGround) {
    const Image summer = mustLoad("summer.png"), winter = mustLoad("winter.png");
    if (!summer.pixels || !winter.pixels) return;
    const double y0 = 0.2, y1 = 0.55;
    EXPECT_GT(summer.share(0, y0, 1, y1, isGrass), 0.1) << "no summer grass beside the road";
    EXPECT_LT(summer.share(0, y0, 1, y1, isSnow), 0.02) << "snow in a summer level";
    EXPECT_GT(winter.share(0, y0, 1, y1, isSnow), 0.1) << "no winter snow beside the road";
    EXPECT_LT(winter.share(0, y0, 1, y1, isGrass), 0.02) << "grass in a winter level";
    const Image::Rgb s = summer.mean(0, y0, 1, y1), w = winter.mean(0, y0, 1, y1);
    EXPECT_GT(distance(s, w), 0.1) << "summer " << s.r << " " << s.g << " " << s.b << ", winter " << w.r
                                   << " " << w.g << " " << w.b;
}

TEST(WindowTour, TheTruckIsInTheMiddleThirdOfTheView) {
    for (const char* file : {"summer-driving.png", "summer.png", "winter.png"}) {
        const Image shot = mustLoad(file);
        if (!shot.pixels) continue;
        const double middle = shot.share(1.0 / 3, 0, 2.0 / 3, 1, isTruck);
        const double left = shot.share(0, 0, 1.0 / 3, 1, isTruck),
                     right = shot.share(2.0 / 3, 0, 1, 1, isTruck);
        EXPECT_GT(middle, 0.01) << "no truck in the middle third of " << file;
        EXPECT_GT(middle, 4 * (left + right)) << "the truck is not centred in " << file;
    }
}

// How many colours (eight steps a channel) a box of the shot holds: the props beside the road give
// the sides of the view trees, trunks, rocks, fences and signs over the grass.
int colourVariety(const Image& img, double x0, double y0, double x1, double y1) {
    std::set<int> seen;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y) {
        for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
            const Image::Rgb c = img.at(x, y);
            seen.insert(static_cast<int>(c.r * 7.99f) * 64 + static_cast<int>(c.g * 7.99f) * 8 +
                        static_cast<int>(c.b * 7.99f));
        }
    }
    return static_cast<int>(seen.size());
}

TEST(WindowTour, PropsStandBesideTheRoadInBothSeasons) {
    for (const char* file : {"summer-driving.png", "winter.png"}) {
        const Image shot = mustLoad(file);
        if (!shot.pixels) continue;
        // Flat ground, a barrier and the sky alone give 11 to 15 on the left.
        EXPECT_GT(colourVariety(shot, 0, 0.15, 1.0 / 3, 0.6), 18) << "no props left of the road in " << file;
        EXPECT_GT(colourVariety(shot, 2.0 / 3, 0.15, 1, 0.6), 18) << "no props right of the road in " << file;
    }
}

// The mean brightness of the road in a box, leaving out the truck's paint and the black of tyres
// and lines.
double roadBrightness(const Image& img, double x0, double y0, double x1, double y1) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y) {
        for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
            const Image::Rgb c = img.at(x, y);
            const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
            if (l < 0.15 || isTruck(c)) continue;
            sum += l;
            ++n;
        }
    }
    return n ? sum / n : 0;
}

TEST(WindowTour, TheTruckCastsAShadowOnTheRoadBehindIt) {
    for (const char* file : {"summer-driving.png", "winter.png"}) {
        const Image shot = mustLoad(file);
        if (!shot.pixels) continue;
        // The chase view shows the road just behind the truck and, further down, the road it left.
        const double behind = roadBrightness(shot, 0.42, 0.74, 0.58, 0.79);
        const double away = roadBrightness(shot, 0.42, 0.86, 0.58, 0.92);
        EXPECT_LT(behind, 0.95 * away) << "no darker ground behind the truck in " << file << " (" << behind
                                       << " against " << away << ")";
    }
}

TEST(WindowTour, TheLoadShowsInTheBedOnceItIsLoaded) {
    // The same chase view before the stand (an empty bed) and after the loading.
    const Image empty = mustLoad("summer-driving.png"), loaded = mustLoad("summer.png");
    if (!empty.pixels || !loaded.pixels) return;
    ASSERT_EQ(empty.width, loaded.width);
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(0.38 * empty.height); y < static_cast<int>(0.55 * empty.height); ++y) {
        for (int x = static_cast<int>(0.42 * empty.width); x < static_cast<int>(0.58 * empty.width); ++x) {
            sum += distance(empty.at(x, y), loaded.at(x, y));
            ++n;
        }
    }
    EXPECT_GT(sum / std::max(n, 1), 0.05) << "the bed looks the same empty and loaded";
}

// The splash's droplets, drawn unlit in their own colour.
bool isSpray(Image::Rgb c) {
    return near(c, 0.86f, 0.94f, 1.0f, 0.05f);
}

TEST(WindowTour, TheTruckThrowsUpASplashWhereItGoesIntoThePond) {
    // splash.png of the world run (world.scn), a moment after the truck drove into the pond; the
    // same chase view on dry road has none of the spray's colour.
    const Image splash = mustLoad("splash.png"), dry = mustLoad("summer-driving.png");
    if (!splash.pixels || !dry.pixels) return;
    const double wet = splash.share(0.2, 0.3, 0.8, 0.95, isSpray);
    EXPECT_GT(wet, 0.004) << "no droplets around the truck in splash.png";
    EXPECT_LT(dry.share(0.2, 0.3, 0.8, 0.95, isSpray), wet / 10) << "spray on a dry road";
}

bool isWater(Image::Rgb c) {
    return c.b > 0.45f && c.b > 1.4f * c.r && c.b > 1.1f * c.g;
}

TEST(WindowTour, ThePondBesideTheStandShowsItsWater) {
    const Image shot = mustLoad("summer.png");
    if (!shot.pixels) return;
    EXPECT_GT(shot.share(0.5, 0.2, 0.8, 0.5, isWater), 0.01) << "no water right of the road ahead";
}

}  // namespace
