// Content loading grows with the content, not with its square: loading twice the objects, side by
// side or nested twice as deep, takes about twice the work, counted here in heap allocations (the
// benchmark bench/content_scale_bench.cpp measures the time).
// This file replaces operator new and delete with malloc and free, which GCC cannot tell apart from
// a mismatch where it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "MiniContent.h"

#if defined(__SANITIZE_ADDRESS__)
#define HAULROAD_COUNTS_ALLOCATIONS 0  // the sanitizer keeps operator new for itself
#else
#define HAULROAD_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

#if HAULROAD_COUNTS_ALLOCATIONS
void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace haulroad::test {
namespace {

// Allocations made while loading and checking the content root written from `scene`.
long allocationsToLoad(const std::string& scene) {
    const std::filesystem::path root = writeMiniContent(scene);
    allocations = 0;
    counting = true;
    ContentResult r = loadContent(root, {"S"});
    counting = false;
    EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0].text());
    return allocations.load();
}

std::string rootsScene(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "[[object]]\npath = \"Box" + std::to_string(i) + "\"\n";
    return s;
}

// Each object spells its whole path, as content does: the file itself grows with the square of
// the depth, so the chain's work is held to what its bytes allow.
std::string chainScene(int depth) {
    std::string s, path;
    for (int i = 0; i < depth; ++i) {
        path += (path.empty() ? "" : "/") + std::string("C") + std::to_string(i);
        s += "[[object]]\npath = \"" + path + "\"\n";
    }
    return s;
}

TEST(ContentLoadScaling, TwiceTheObjectsIsAboutTwiceTheWork) {
    if (!HAULROAD_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    registerTestTypes();
    struct Case {
        const char* what;
        std::string (*scene)(int);
        int small;
        double most;  // the largest ratio of the work for twice `small` to the work for `small`
    };
    const Case cases[] = {
        {"objects side by side", rootsScene, 4000, 2.5},
        {"objects nested", chainScene, 200, 4.5},  // twice as deep is four times the bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long one = allocationsToLoad(c.scene(c.small));
        const long two = allocationsToLoad(c.scene(2 * c.small));
        ASSERT_GT(one, 0);
        EXPECT_LT(static_cast<double>(two) / static_cast<double>(one), c.most) << one << " -> " << two;
    }
}

}  // namespace
}  // namespace haulroad::test
