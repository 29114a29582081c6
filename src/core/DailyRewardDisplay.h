// What the daily rollover needs of the main menu: the widgets that offer the daily reward. The
// menu controller provides them; the rollover finds them through this interface, so that core
// does not depend on the front end that depends on it.
#pragma once

namespace haulroad {

class UiButton;
class UiImage;

class DailyRewardDisplay {
  public:
    /// The button that takes the reward, or nullptr when it is not wired.
    virtual UiButton* dailyRewardButton() const = 0;
    /// The highlight behind that button, or nullptr when it is not wired.
    virtual UiImage* dailyRewardBg() const = 0;

  protected:
    ~DailyRewardDisplay() = default;
};

}  // namespace haulroad
