// The device services. Audio requests decode on the frame after they are made, like the engine's
// asynchronous web request that they stand for.
#include "platform/services/Device.h"

#include <cmath>

namespace haulroad {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns each %XX into one byte, so "%2F" gives 2 * 16 + 15 = 47, a slash. A cut-off or non-hex
// escape fails the whole text instead of being passed through.
std::optional<std::string> percentDecode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return std::nullopt;
        int hi = hexValue(s[i + 1]);
        int lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

}  // namespace

Device::Device(Journal& journal) : journal_(journal), wallStart_(std::time(nullptr)) {}

void Device::setClock(std::time_t wallStart) {
    wallStart_ = wallStart;
    elapsed_ = 0.0;
}

void Device::advance(double unscaledSeconds) {
    // A NaN or infinite delta would spoil the sum for good, and a negative one would turn the
    // clock back, so such frames add nothing.
    if (std::isfinite(unscaledSeconds) && unscaledSeconds > 0.0) elapsed_ += unscaledSeconds;
}

std::time_t Device::now() const {
    // Fractions stay in elapsed_ and are cut only here: three frames of 0.4 s make 1.2 and move
    // the clock by 1 second.
    return wallStart_ + static_cast<std::time_t>(std::floor(elapsed_));
}

std::tm Device::localTime() const {
    std::time_t t = now();
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

void Device::openLink(const std::string& url) {
    journal_.effects().linkOpened(url);
}

void Device::quit() {
    // Set before the effect goes out, so a performer that asks quitRequested() during the call
    // already gets true.
    quitRequested_ = true;
    journal_.effects().quitRequested();
}

void Device::setStorageRoot(std::filesystem::path root) {
    storageRoot_ = std::move(root);
}

std::optional<std::filesystem::path> Device::inStorage(const std::filesystem::path& path) const {
    if (storageRoot_.empty()) return path;
    namespace fs = std::filesystem;
    // The leading slash has to go, because joining an absolute path to the root would replace the
    // root. Normalizing folds inner "..", so any that climb too far end up in front:
    // "/sdcard/../../x" becomes "../x" and is refused.
    const fs::path inside = path.relative_path().lexically_normal();
    auto refuse = [&] {
        journal_.add("log",
                     "Device: the path '" + path.string() + "' leaves the storage folder; no file is read.");
        return std::nullopt;
    };
    if (!inside.empty() && *inside.begin() == "..") return refuse();
    const fs::path full = storageRoot_ / inside;
    // A link inside the folder may point anywhere; what counts is where the path really leads.
    std::error_code ec;
    // The weak form also accepts a path whose last parts don't exist yet. The root is resolved as
    // well, since it may itself be reached through a link and the two are compared by their parts.
    const fs::path realRoot = fs::weakly_canonical(storageRoot_, ec);
    if (ec) return full;
    const fs::path real = fs::weakly_canonical(full, ec);
    if (ec) return full;
    const fs::path rel = real.lexically_relative(realRoot);
    if (rel.empty() || *rel.begin() == "..") return refuse();
    return full;
}

bool Device::fileExists(const std::string& path) const {
    if (path.empty()) return false;
    auto resolved = inStorage(path);
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    return resolved && std::filesystem::is_regular_file(*resolved, ec);
}

std::optional<std::filesystem::path> Device::pathOfFileUrl(const std::string& url) const {
    constexpr std::string_view scheme = "file://";
    if (url.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
    auto decoded = percentDecode(url.substr(scheme.size()));
    if (!decoded || decoded->empty() || decoded->front() != '/') return std::nullopt;
    std::filesystem::path p(*decoded);
    // The storage root takes precedence; fileUrlRoot_ counts only while no storage root is set.
    if (!storageRoot_.empty()) return inStorage(p);
    return fileUrlRoot_.empty() ? p : fileUrlRoot_ / p.relative_path();
}

std::shared_ptr<const AudioFileRequest> Device::requestAudioFile(const std::string& url, bool streamed,
                                                                 bool positional) {
    auto request = std::make_shared<AudioFileRequest>();
    request->url = url;
    // The queue and the caller share one object, so the caller sees the result appear in what it
    // already holds. A bad URL is reported there too, not by this call.
    pending_.push_back({request, streamed, positional});
    return request;
}

void Device::advanceFrame() {
    // The batch is taken out first, leaving pending_ empty for requests of the next frame.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& p : due) {
        AudioFileRequest& r = *p.request;
        // Set ahead of the early exits below, so a failed request ends as done too, with its error
        // and no clip.
        r.done = true;
        auto path = pathOfFileUrl(r.url);
        if (!path) {
            r.error =
                std::string(storageRoot_.empty() ? "not a file URL with an absolute path: "
                                                 : "not a file URL of a file inside the storage folder: ") +
                r.url;
            continue;
        }
        AudioDecoder::Result result = AudioDecoder::decode(*path);
        if (!result.clip) {
            r.error = std::move(result.error);
            continue;
        }
        result.clip->streamed = p.streamed;
        result.clip->positional = p.positional;
        r.clip = std::move(result.clip);
    }
}

}  // namespace haulroad
