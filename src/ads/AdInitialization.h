// The gameplay scene's start of the third ad SDK: when its object is created it lets time run again
// and initialises the SDK with its own game id. Its other operations are empty.
#pragma once

#include "platform/engine/Behaviour.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class AdInitialization : public Behaviour {
  public:
    static constexpr const char* kTypeName = "AdInitialization";
    static void describe(TypeBuilder<AdInitialization>& t);

    /// func1 to func6 do nothing; they are kept for the scene's bindings.
    void func1() {}
    void func2() {}
    void func3() {}
    void func4() {}
    void func5() {}
    void func6() {}

    void onCreated() override;

  private:
    /// Does nothing, as ShowNextLevel: no ad is shown from here.
    void ShowInterstitial() {}
    void ShowNextLevel() {}
};

}  // namespace haulroad
