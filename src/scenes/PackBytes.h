// The content pack's byte level, shared by its encoder and its decoder: little-endian words and
// length-prefixed strings written into a buffer, and read back with every read checked against the
// bytes left. The format itself is described in ContentPack.cpp.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace haulroad::pack {

static_assert(std::endian::native == std::endian::little,
              "the pack's words are written as they lie in memory");

inline constexpr std::string_view kMagic = "HAULPACK";
inline constexpr int kMaxDepth = 16;  // lists in lists: content writes one level

enum class ValueTag : std::uint8_t { None, Bool, Int, Float, String, Vec2, Vec3, Asset, List };
enum class DefTag : std::uint8_t { Literal, Ref, List };
enum ObjectFlags : std::uint8_t { kTag = 1, kActive = 2, kPosition = 4, kEuler = 8, kScale = 16 };

class Writer {
  public:
    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u32(std::uint32_t v) { raw(&v, 4); }
    void i32(std::int32_t v) { raw(&v, 4); }
    void u64(std::uint64_t v) { raw(&v, 8); }
    void f32(float v) { raw(&v, 4); }
    void count(std::size_t n) { u32(static_cast<std::uint32_t>(n)); }
    void str(std::string_view s) {
        count(s.size());
        out_.append(s);
    }
    void vec3(const Vec3& v) {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    std::string& bytes() { return out_; }

  private:
    void raw(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
    std::string out_;
};

class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    std::size_t left() const { return bytes_.size() - at_; }
    std::size_t at() const { return at_; }

    /// Records the first problem only; every later read fails at once.
    bool fail(std::string why) {
        if (why_.empty()) why_ = std::move(why);
        at_ = bytes_.size();
        return false;
    }

    bool u8(std::uint8_t& v, const char* what) { return raw(&v, 1, what); }
    bool u32(std::uint32_t& v, const char* what) { return raw(&v, 4, what); }
    bool i32(std::int32_t& v, const char* what) { return raw(&v, 4, what); }
    bool u64(std::uint64_t& v, const char* what) { return raw(&v, 8, what); }
    bool f32(float& v, const char* what) { return raw(&v, 4, what); }
    bool vec3(Vec3& v, const char* what) { return f32(v.x, what) && f32(v.y, what) && f32(v.z, what); }
    /// A count of items that take at least `least` bytes each: more than the bytes left can hold
    /// is refused before anything is allocated for them.
    bool count(std::size_t& n, std::size_t least, const char* what) {
        std::uint32_t v = 0;
        if (!u32(v, what)) return false;
        if (v > left() / least)
            return fail(std::string(what) + " count " + std::to_string(v) + " at byte " +
                        std::to_string(at_ - 4) + " is more than the " + std::to_string(left()) +
                        " bytes left can hold");
        n = v;
        return true;
    }
    bool view(std::string_view& out, std::size_t n, const char* what) {
        if (left() < n)
            return fail("truncated: " + std::string(what) + " at byte " + std::to_string(at_) +
                        " runs past the end");
        out = bytes_.substr(at_, n);
        at_ += n;
        return true;
    }
    bool str(std::string& s, const char* what) {
        std::size_t n = 0;
        if (!count(n, 1, what)) return false;
        s.assign(bytes_.substr(at_, n));
        at_ += n;
        return true;
    }

  private:
    bool raw(void* p, std::size_t n, const char* what) {
        if (left() < n)
            return fail("truncated: " + std::string(what) + " at byte " + std::to_string(at_) +
                        " runs past the end");
        std::memcpy(p, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    std::string why_;
};

}  // namespace haulroad::pack
