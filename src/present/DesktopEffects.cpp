#include "present/DesktopEffects.h"

#include <SDL.h>

#include <iostream>

#include "platform/services/Services.h"
#include "platform/services/SimAndroidRuntime.h"
#include "present/AudioOutput.h"
#include "present/DesktopOverlays.h"

namespace haulroad::present {
namespace {

constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
constexpr const char* kExtraText = "android.intent.extra.TEXT";

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

DesktopEffects::DesktopEffects(Journal& journal, Services& services, const SimAndroidRuntime& android,
                               DesktopOverlays& overlays, AudioOutput* audio)
    : journal_(journal), services_(services), android_(android), overlays_(overlays), audio_(audio) {
    openLink_ = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0)
            std::cerr << "haulroad: cannot open the link: " << SDL_GetError() << '\n';
    };
    seenEntries_ = journal_.entries().size();
}

bool DesktopEffects::isWebLink(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

void DesktopEffects::poll(double now) {
    const auto& entries = journal_.entries();
    if (entries.size() < seenEntries_) seenEntries_ = 0;  // the journal was cleared
    for (; seenEntries_ < entries.size(); ++seenEntries_) {
        const JournalEntry& e = entries[seenEntries_];
        if (e.kind == "link" && e.text.rfind("open ", 0) == 0) {
            const std::string url = e.text.substr(5);
            if (isWebLink(url)) {
                openLink_(url);
            } else {
                std::cerr << "haulroad: not opening '" << url << "': only http and https links are opened\n";
            }
        } else if (e.kind == "ad") {
            if (endsWith(e.text, " show")) overlays_.showAd(e.text.substr(0, e.text.size() - 5), now);
            if (endsWith(e.text, " closed")) overlays_.closeAd();
        } else if (e.kind == "sound") {
            if (audio_) audio_->handle(e.text);
        } else if (e.kind == "quit") {
            quit_ = true;
        }
    }

    const auto& intents = android_.startedIntents();
    for (; seenIntents_ < intents.size(); ++seenIntents_) {
        std::string subject, text;
        for (const auto& [key, value] : intents[seenIntents_].extras) {
            if (key == kExtraSubject) subject = value;
            if (key == kExtraText) text = value;
        }
        overlays_.showShare(subject, text);
    }
    // A scheduled reminder is due on a later day; the desktop shows nothing when it is set (a
    // toast saying so was developer's text on the player's screen).
}

}  // namespace haulroad::present
