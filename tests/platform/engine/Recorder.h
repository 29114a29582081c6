// A tiny behaviour for engine tests: it appends "<name>.<hook>" to a shared log for every hook.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad::test {

// A shared log and a component that writes to it, with members of several kinds for tests that go
// through reflection. describe() publishes them under text names, which is how a button binding
// reaches them. Six lifecycle hooks and Bump log through note(), while Add, Scale and Name just
// change a field. The log is one static for the whole test program, so entries stay until a test
// clears them.
inline std::vector<std::string>& hookLog() {
    static std::vector<std::string> log;
    return log;
}

class Recorder : public Behaviour {
  public:
    static constexpr const char* kTypeName = "Recorder";
    static void describe(TypeBuilder<Recorder>& t) {
        t.field("count", &Recorder::count);
        t.field("label", &Recorder::label);
        t.field("ratio", &Recorder::ratio);
        t.field("target", &Recorder::target);
        t.operation("Bump", &Recorder::Bump);
        t.operation("Add", &Recorder::Add);
        t.operation("Scale", &Recorder::Scale);
        t.operation("Name", &Recorder::Name);
        // Repeats the initializer of Shared; keep the two equal.
        t.staticField("Shared", &Recorder::Shared, 7);
    }

    std::int32_t count = 0;
    std::string label;
    float ratio = 0;
    Ref<SceneObject> target;
    static inline std::int32_t Shared = 7;

    void Bump() {
        note("Bump");
        ++count;
    }
    void Add(std::int32_t n) { count += n; }
    void Scale(float f) { ratio = f; }
    void Name(const std::string& s) { label = s; }

    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onDisabled() override { note("disabled"); }
    void onStarted() override { note("started"); }
    void onUpdate() override { note("update"); }
    void onDestroyed() override { note("destroyed"); }

  private:
    void note(const char* hook) { hookLog().push_back(object().name() + "." + hook); }
};

}  // namespace haulroad::test
