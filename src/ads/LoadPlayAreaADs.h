// The gameplay scene's entry for ads: shows (or starts loading) the ad manager's interstitial when
// the scene is entered online, and records whether it was for the scene's dialogs.
#pragma once

#include "platform/engine/Behaviour.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class LoadPlayAreaADs : public Behaviour {
  public:
    static constexpr const char* kTypeName = "LoadPlayAreaADs";
    static void describe(TypeBuilder<LoadPlayAreaADs>& t);

    /// The gameplay scene was last entered online. Set again each time the scene is created; false
    /// when the process starts.
    static inline bool toogle = false;

    void onCreated() override;
};

}  // namespace haulroad
