// The main menu's hold on the third ad SDK: initialises it with its own game id before the first
// frame, and offers a show of the default placement that a button may call.
#pragma once

#include "platform/engine/Behaviour.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class AdsScript : public Behaviour {
  public:
    static constexpr const char* kTypeName = "AdsScript";
    static void describe(TypeBuilder<AdsScript>& t);

    /// Does nothing; kept for the scene's bindings, as SpareInter.
    void FirstInter() {}
    /// Shows the default placement without asking first whether an ad is ready.
    void ThirdShow();
    void SpareInter() {}

    void onStarted() override;
};

}  // namespace haulroad
