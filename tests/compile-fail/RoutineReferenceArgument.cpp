// Must not build: a routine operation declared with a reference parameter. The test that compiles
// this file passes only when the compiler stops at the reflection layer's guard.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class LoadsByReference : public Behaviour {
  public:
    static constexpr const char* kTypeName = "LoadsByReference";
    static void describe(TypeBuilder<LoadsByReference>& t) { t.operation("Load", &LoadsByReference::Load); }
    Routine Load(const std::string& sceneName) {
        co_await WaitFrame{};
        log(sceneName);
    }
};

const TypeInfo& probe() {
    return typeOf<LoadsByReference>();
}

}  // namespace haulroad
