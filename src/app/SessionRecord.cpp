#include "app/SessionRecord.h"

#include <cmath>
#include <set>

#include "app/Overloaded.h"

namespace haulroad::app {
namespace sc = scenario;

float holdSecondsFor(int frames) {
    // `hold S` runs frames while the time it has run is under S less a nanosecond; S must land
    // between frames - 1 and frames steps, clear of both by more than a float's rounding.
    const double step = 1.0 / 60.0, low = (frames - 1) * step + 1e-6, high = frames * step - 1e-6;
    auto fits = [&](double v) {
        const double f = static_cast<double>(static_cast<float>(v)) - 1e-9;
        return f > low && f <= high;
    };
    // The fewest decimals of a value just under frames steps (1.49 for 90 frames: 1.5 itself
    // would be at the edge).
    double scale = 1;
    for (int digits = 0; digits <= 9; ++digits, scale *= 10) {
        const double down = std::floor((frames * step - 2e-6) * scale) / scale;
        if (fits(down)) return static_cast<float>(down);
    }
    return static_cast<float>((frames - 0.5) * step);
}

namespace {

bool quiet(const RecordedFrame& f) {
    return f.axes.empty() && f.touches.empty() && !f.back;
}

// Frames `next` on that take the same held axes as `first` and nothing else.
bool continuesHold(const RecordedFrame& first, const RecordedFrame& next) {
    return next.before.empty() && next.touches.empty() && !next.back && !first.back &&
           first.touches.empty() && next.axes == first.axes;
}

}  // namespace

std::vector<sc::Action> compressFrames(const std::vector<RecordedFrame>& frames) {
    std::vector<sc::Action> out;
    for (std::size_t i = 0; i < frames.size();) {
        const RecordedFrame& f = frames[i];
        out.insert(out.end(), f.before.begin(), f.before.end());
        std::size_t end = i + 1;
        if (quiet(f)) {
            while (end < frames.size() && frames[end].before.empty() && quiet(frames[end])) ++end;
            const auto n = static_cast<std::int32_t>(end - i);
            // Straight after a frame of its own with nothing between, the quiet ones join its `frames`.
            sc::Frames* last =
                out.empty() || !f.before.empty() ? nullptr : std::get_if<sc::Frames>(&out.back());
            if (last) {
                last->count += n;
            } else {
                out.push_back(sc::Frames{n});
            }
        } else if (f.touches.empty() && !f.back) {
            while (end < frames.size() && continuesHold(f, frames[end])) ++end;
            if (end - i == 1) {
                for (const sc::AxisInput& a : f.axes) out.push_back(a);
                out.push_back(sc::Frames{1});
            } else {
                out.push_back(sc::HoldAxes{holdSecondsFor(static_cast<int>(end - i)), f.axes});
            }
        } else {
            // One frame of its own: what it saw is queued for the next frame, then that frame runs.
            for (const sc::TouchInput& t : f.touches) out.push_back(t);
            for (const sc::AxisInput& a : f.axes) out.push_back(a);
            if (f.back) out.push_back(sc::Back{});
            out.push_back(sc::Frames{1});
        }
        i = end;
    }
    return out;
}

namespace {

std::string commentText(std::string s) {
    for (char& c : s) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return s;
}

sc::Literal literalOf(const sc::Value& v) {
    sc::Literal l;
    std::visit(Overloaded{[&](std::int32_t i) {
                              l.kind = sc::Literal::Kind::Int;
                              l.intValue = i;
                              l.floatValue = static_cast<float>(i);
                          },
                          [&](float f) {
                              l.kind = sc::Literal::Kind::Float;
                              l.floatValue = f;
                          },
                          [&](const std::string& s) {
                              l.kind = sc::Literal::Kind::String;
                              l.text = s;
                              l.quoted = true;
                          }},
               v);
    return l;
}

// Whether the step reads back as it was written: a text a script cannot hold (a control
// character, bytes that are not UTF-8) would break the line or change its meaning.
bool readsBack(const sc::Action& a) {
    const std::string line = sc::formatStep(a);
    const sc::ParsedScenario parsed = sc::parseScenario(line, "record");
    return parsed.ok() && parsed.steps.size() == 1 && sc::formatStep(parsed.steps.front().action) == line;
}

}  // namespace

std::string writeRecord(const RecordSetup& setup, const std::vector<RecordedFrame>& frames,
                        const RecordOutcome* outcome) {
    std::string text = "# A session of haulroad play, written by --record. Replay it with\n";
    text += "#   haulroad sim --storage " + commentText(setup.storage) + " --settings " +
            commentText(setup.settings) + " THIS.scn\n";
    text += "# (the clock is local time: replay it in the same time zone).\n";
    auto line = [&text](const sc::Action& a) { text += sc::formatStep(a) + "\n"; };
    // A key the script cannot write is left out of the set-up and the checks, and said so.
    std::set<std::string> unwritable;
    for (const sc::SetPref& p : setup.store) {
        if (readsBack(p)) {
            line(p);
        } else {
            unwritable.insert(p.key);
        }
    }
    line(sc::Clock{setup.clock});
    line(sc::Network{setup.network});
    for (const sc::Ads& a : setup.ads) line(a);
    line(sc::Boot{});
    if (frames.size() > 1) {
        const std::vector<RecordedFrame> played(frames.begin() + 1, frames.end());
        for (const sc::Action& a : compressFrames(played)) line(a);
    }
    if (!outcome) return text;
    text += "# What the session did.\n";
    sc::ExpectOrder order{"game", {}};
    std::size_t unwritableLines = 0;
    for (const std::string& g : outcome->gameLines) {
        if (readsBack(sc::ExpectOrder{"game", {g}})) {
            order.texts.push_back(g);
        } else {
            ++unwritableLines;
        }
    }
    if (unwritableLines > 0)
        text += "# " + std::to_string(unwritableLines) +
                " game line(s) hold text a script cannot write: not checked.\n";
    if (!order.texts.empty()) line(order);
    std::set<std::string> kept;
    for (const sc::SetPref& p : outcome->store) {
        kept.insert(p.key);
        const sc::ExpectPref check{p.key, literalOf(p.value)};
        if (readsBack(check)) {
            line(check);
        } else {
            unwritable.insert(p.key);
        }
    }
    for (const sc::SetPref& p : setup.store) {
        const sc::ExpectPref check{p.key, std::nullopt};
        if (!kept.count(p.key) && !unwritable.count(p.key) && readsBack(check)) line(check);
    }
    for (const std::string& key : unwritable) {
        text += "# the store's key " + commentText(key) +
                " holds what a script cannot write: left out of the set-up and the checks.\n";
    }
    return text;
}

}  // namespace haulroad::app
