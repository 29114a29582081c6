/*
 * Carries the game's requests to the browser page. The EM_JS functions hold the JavaScript, and
 * the WebEffects methods convert their arguments and call them; ads go to the overlays object
 * instead. Strings cross as C pointers that UTF8ToString copies at once, so they need to live only
 * for the call. Sounds go to window.haulroadAudio and are dropped while the page has not set it.
 */
#include "present/web/WebEffects.h"

#include <emscripten.h>

#include <string>

#include "present/DesktopOverlays.h"

namespace haulroad::present::web {
namespace {

// clang-format off
EM_JS(void, pageOpenLink, (const char* url), {
    const u = UTF8ToString(url);
    // Only web links leave the page; anything else a setting may hold is refused.
    const scheme = u.slice(0, u.indexOf(':') + 1).toLowerCase();
    if (scheme === 'http:' || scheme === 'https:') window.open(u, '_blank', 'noopener');
    else console.warn('haulroad: not opening ' + u + ' (not an http or https link)');
});
// The page can supply its own haulroadQuit; otherwise the same path is loaded again without its
// query or fragment.
EM_JS(void, pageQuit, (), {
    if (window.haulroadQuit) window.haulroadQuit(); else location.assign(location.pathname);
});
// The browser's share sheet needs a secure context. The page's dialog serves where sharing is
// unavailable and also when the share promise rejects, which includes the user cancelling it.
EM_JS(void, pageShare, (const char* subject, const char* text), {
    const title = UTF8ToString(subject);
    const body = UTF8ToString(text);
    const showDialog = () => {
        const d = document.getElementById('dialog');
        document.getElementById('dialog-title').textContent = title || 'Share';
        document.getElementById('dialog-text').value = body;
        if (d && d.showModal) d.showModal();
    };
    if (window.isSecureContext && navigator.share) navigator.share({title: title, text: body}).catch(showDialog);
    else showDialog();
});
// Permission decides the route: granted sets a timer, denied or unsupported only logs, and
// undecided asks first. Browsers keep timer delays in 32 signed bits, so the delay is capped at
// about 24.8 days; a 30-day one would otherwise overflow and fire at once. If showing the
// notification throws, the reminder is logged then, giving it a second entry in haulroadReminders.
EM_JS(void, pageRemind, (double seconds, const char* title, const char* message), {
    const t = UTF8ToString(title);
    const m = UTF8ToString(message);
    // What became of each reminder, for a look from the console (and the tests).
    const told = (by) => (window.haulroadReminders = window.haulroadReminders || []).push({title: t, message: m, seconds: seconds, by: by});
    const note = () => {
        console.log('haulroad: reminder "' + t + ': ' + m + '" due in ' + seconds + ' s');
        told('log');
    };
    if (!('Notification' in window) || Notification.permission === 'denied') { note(); return; }
    const schedule = () => {
        // A page can only show it while it stays open; a timer longer than that is harmless.
        const ms = Math.min(seconds * 1000, 2147483647);
        setTimeout(() => { try { new Notification(t, {body: m}); } catch (e) { note(); } }, ms);
        told('notification');
    };
    if (Notification.permission === 'granted') schedule();
    else Notification.requestPermission().then((p) => (p === 'granted' ? schedule() : note()));
});
// The loop flag crosses as an int, and `!!` makes it a real boolean for the page.
EM_JS(void, pageSoundStart, (double source, const char* file, float volume, float pitch, int loop), {
    if (window.haulroadAudio) window.haulroadAudio.start(source, UTF8ToString(file), volume, pitch, !!loop);
});
EM_JS(void, pageSoundStop, (double source), {
    if (window.haulroadAudio) window.haulroadAudio.stop(source);
});
EM_JS(void, pageSoundVolume, (double source, float volume), {
    if (window.haulroadAudio) window.haulroadAudio.volume(source, volume);
});
EM_JS(void, pageSoundOnce, (const char* file, float volume, float pitch), {
    if (window.haulroadAudio) window.haulroadAudio.once(UTF8ToString(file), volume, pitch);
});
// clang-format on

}  // namespace

void WebEffects::linkOpened(const std::string& url) {
    pageOpenLink(url.c_str());
}
void WebEffects::quitRequested() {
    pageQuit();
}
void WebEffects::textShared(const SharedText& s) {
    pageShare(s.subject.c_str(), s.text.c_str());
}
void WebEffects::reminderScheduled(const ReminderNote& n) {
    pageRemind(n.delaySeconds, n.title.c_str(), n.message.c_str());
}
// A file given with the sound wins over the clip table. An unknown clip gives an empty string,
// which is still passed to the page.
std::string WebEffects::fileOf(const std::string& clip, const std::filesystem::path& file) const {
    if (!file.empty()) return file.string();
    auto it = clipFiles_.find(clip);
    return it == clipFiles_.end() ? std::string() : it->second.string();
}

// Does nothing without overlays; without a clock the ad is shown as starting at time 0.
void WebEffects::adShown(const std::string& sdk, const std::string& ad) {
    if (overlays_) overlays_->showAd(sdk + " " + ad, clock_ ? clock_() : 0.0);
}
// The names are ignored: whichever ad the overlays show is closed.
void WebEffects::adClosed(const std::string&, const std::string&) {
    if (overlays_) overlays_->closeAd();
}

void WebEffects::soundStarted(const SoundStart& s) {
    // The temporary string from fileOf lasts until the end of this statement, so its pointer stays
    // valid throughout the call.
    pageSoundStart(static_cast<double>(s.source), fileOf(s.clip, s.file).c_str(), s.volume, s.pitch,
                   s.loop ? 1 : 0);
}
void WebEffects::soundStopped(SoundSourceId source) {
    pageSoundStop(static_cast<double>(source));
}
void WebEffects::soundVolumeChanged(SoundSourceId source, float volume) {
    pageSoundVolume(static_cast<double>(source), volume);
}
void WebEffects::oneShotPlayed(const OneShotSound& s) {
    pageSoundOnce(fileOf(s.clip, s.file).c_str(), s.volume, s.pitch);
}

}  // namespace haulroad::present::web
