// A fresh scratch folder per test under $HAULROAD_TEST_TMP (else the build's test-tmp), and the
// repository's own files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace haulroad::test {

inline std::filesystem::path scratchDir() {
    const char* base = std::getenv("HAULROAD_TEST_TMP");
#ifdef HAULROAD_TEST_TMP_DIR
    std::filesystem::path root = base && *base ? base : HAULROAD_TEST_TMP_DIR;
#else
    std::filesystem::path root =
        base && *base ? base : std::filesystem::temp_directory_path() / "haulroad-test";
#endif
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = root / "services" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// The repository root, found from this file's own location (tests/support/).
inline std::filesystem::path sourceRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace haulroad::test
