// Main-menu entry for ads: initialises the third ad SDK when the menu is entered online and records
// whether it was, for the menu's loading overlay and its video command.
#pragma once

#include "platform/engine/Behaviour.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class LoadMainMenuAds : public Behaviour {
  public:
    static constexpr const char* kTypeName = "LoadMainMenuAds";
    static void describe(TypeBuilder<LoadMainMenuAds>& t);

    /// The main menu was last entered online. Set again at every start of the menu; false when the
    /// process starts.
    static inline bool tooglemainmenu = false;

    void onStarted() override;
};

}  // namespace haulroad
