// Simulated first ad SDK. Ad objects may outlive the SDK (the game keeps them in class-wide
// fields), so they reach it through a weak link and go quiet once it is gone.
#include "platform/services/SimFirstAdSdk.h"

namespace haulroad {

// What the three kinds of ad object share: the link to the SDK, the loaded flag and the load cycle.
class SimFirstAdSdk::SimAd : public std::enable_shared_from_this<SimAd> {
  public:
    SimAd(std::weak_ptr<SimFirstAdSdk*> sdk, const char* kind) : sdk_(std::move(sdk)), kind_(kind) {}
    virtual ~SimAd() = default;

    SimFirstAdSdk* sdk() const {
        auto s = sdk_.lock();
        return s ? *s : nullptr;
    }

    void startLoad() {
        SimFirstAdSdk* s = sdk();
        if (!s) return;
        s->note(kind_, "load");
        later(s->loadFrames(), [](SimFirstAdSdk& sdk, SimAd& ad) {
            ad.loaded_ = sdk.filled();
            sdk.note(ad.kind_, ad.loaded_ ? "loaded" : "failed");
        });
    }

    /// Journals the show; false (with a failure on the next frame) when nothing is loaded.
    bool startShow() {
        SimFirstAdSdk* s = sdk();
        if (!s) return false;
        s->note(kind_, "show");
        const bool displays = loaded_ && !s->showFails();
        loaded_ = false;
        if (!displays) {
            later(1, [](SimFirstAdSdk& sdk, SimAd& ad) { sdk.note(ad.kind_, "failed"); });
            return false;
        }
        return true;
    }

    /// Runs `work` after `frames`, provided that both the SDK and this ad still exist then.
    template <typename Work>
    void later(int frames, Work work) {
        SimFirstAdSdk* s = sdk();
        if (!s) return;
        s->queue().after(frames, [link = sdk_, self = weak_from_this(), work] {
            auto sdk = link.lock();
            auto ad = self.lock();
            if (sdk && ad) work(**sdk, *ad);
        });
    }

    std::weak_ptr<SimFirstAdSdk*> sdk_;
    const char* kind_;
    bool loaded_ = false;
    bool hidden_ = false;
    BannerPosition position_ = BannerPosition::Bottom;
};

class SimFirstAdSdk::SimBanner : public BannerView, public SimAd {
  public:
    SimBanner(std::weak_ptr<SimFirstAdSdk*> sdk, BannerPosition position) : SimAd(std::move(sdk), "banner") {
        position_ = position;
    }
    void load(const AdRequest&) override { startLoad(); }
    void hide() override {
        hidden_ = true;
        if (SimFirstAdSdk* s = sdk()) s->note("banner", "hide");
    }
};

class SimFirstAdSdk::SimInterstitial : public Interstitial, public SimAd {
  public:
    explicit SimInterstitial(std::weak_ptr<SimFirstAdSdk*> sdk) : SimAd(std::move(sdk), "interstitial") {}
    void load(const AdRequest&) override { startLoad(); }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        if (!startShow()) return;
        auto self = [](SimAd& ad) -> SimInterstitial& { return static_cast<SimInterstitial&>(ad); };
        later(1, [self](SimFirstAdSdk&, SimAd& ad) { self(ad).opening.emit(); });
        later(sdk()->framesOnScreen(), [self](SimFirstAdSdk& sdk, SimAd& ad) {
            sdk.note("interstitial", "closed");
            self(ad).closed.emit();
        });
    }
};

class SimFirstAdSdk::SimRewardedVideo : public RewardedVideo, public SimAd {
  public:
    explicit SimRewardedVideo(std::weak_ptr<SimFirstAdSdk*> sdk) : SimAd(std::move(sdk), "rewarded") {}
    void load(const AdRequest&, const std::string&) override { startLoad(); }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        if (!startShow()) return;
        // Watched to the end, the reward comes just before the close; closed early, none comes.
        const bool watched = !sdk()->closedEarly();
        later(sdk()->framesOnScreen(), [watched](SimFirstAdSdk& sdk, SimAd& ad) {
            auto& video = static_cast<SimRewardedVideo&>(ad);
            if (watched) {
                sdk.note("rewarded", "reward");
                video.rewardEarned.emit(sdk.reward_);
            }
            sdk.note("rewarded", "closed");
            video.closed.emit();
        });
    }
};

SimFirstAdSdk::SimFirstAdSdk(Journal& journal)
    : SimAdSdk(journal, "first"), self_(std::make_shared<SimFirstAdSdk*>(this)) {}

SimFirstAdSdk::~SimFirstAdSdk() = default;

std::shared_ptr<FirstAdSdk::BannerView> SimFirstAdSdk::createBanner(const std::string&, BannerSize,
                                                                    BannerPosition position) {
    note("banner", "create");
    auto banner = std::make_shared<SimBanner>(self_, position);
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<FirstAdSdk::Interstitial> SimFirstAdSdk::createInterstitial(const std::string&) {
    note("interstitial", "create");
    return std::make_shared<SimInterstitial>(self_);
}

std::shared_ptr<FirstAdSdk::RewardedVideo> SimFirstAdSdk::rewardedVideo() {
    if (!rewarded_) rewarded_ = std::make_shared<SimRewardedVideo>(self_);
    return rewarded_;
}

std::vector<SimFirstAdSdk::BannerState> SimFirstAdSdk::banners() const {
    std::vector<BannerState> out;
    for (const auto& b : banners_) out.push_back({b->position_, b->loaded_, b->hidden_});
    return out;
}

}  // namespace haulroad
