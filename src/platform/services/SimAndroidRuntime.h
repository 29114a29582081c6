// A simulated Android runtime that knows the few classes the game uses (Intent, Environment, File,
// the activity). Every call is journalled ("android", "<class>.<member>") and recorded with its
// arguments; anything unknown throws AndroidError.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AndroidBridge.h"
#include "platform/services/Journal.h"

namespace haulroad {

class SimAndroidRuntime : public AndroidBridge {
  public:
    /// One call as made, in order; `ok` is false for a call that threw.
    struct Call {
        std::string name;               // e.g. "android.content.Intent.putExtra"
        std::vector<std::string> args;  // strings as given, objects as "<class>#<id>"
        bool ok = true;
    };

    struct IntentState {
        std::optional<std::string> action;
        std::optional<std::string> type;
        std::vector<std::pair<std::string, std::string>> extras;  // in the order put
    };

    explicit SimAndroidRuntime(Journal& journal);

    AndroidClass findClass(const std::string& name) override;
    AndroidObject newObject(const AndroidClass& cls) override;
    AndroidValue getStatic(const AndroidClass& cls, const std::string& field) override;
    AndroidValue callStatic(const AndroidClass& cls, const std::string& method,
                            const std::vector<AndroidArg>& args = {}) override;
    AndroidValue call(const AndroidObject& target, const std::string& method,
                      const std::vector<AndroidArg>& args = {}) override;
    AndroidObject currentActivity() override;

    /// What getExternalStorageDirectory().getAbsolutePath() returns; default "/storage/emulated/0".
    void setExternalStoragePath(std::string path) { storagePath_ = std::move(path); }

    /// From now on every call named `call` fails with an AndroidError, as a real one does when no
    /// app accepts the intent. `call` is a member ("startActivity") or a full name
    /// ("android.app.Activity.startActivity"); it is recorded as failed and not journalled.
    void refuse(std::string call) { refused_.push_back(std::move(call)); }

    const std::vector<Call>& calls() const { return calls_; }
    /// The intents given to startActivity, as they were when started.
    const std::vector<IntentState>& startedIntents() const { return started_; }
    /// The state of a live intent object, or nothing when `obj` is not one.
    std::optional<IntentState> intent(const AndroidObject& obj) const;

  private:
    struct Object {
        std::string className;
        IntentState intent;  // used by intents
        std::string path;    // used by files
    };

    AndroidValue record(std::string name, const std::vector<AndroidArg>& args,
                        const std::function<AndroidValue()>& body);
    AndroidObject make(const std::string& className);
    Object& live(const AndroidObject& obj, const std::string& expectedClass);

    Journal& journal_;
    std::string storagePath_ = "/storage/emulated/0";
    std::map<std::int64_t, Object> objects_;
    std::int64_t nextId_ = 1;
    AndroidObject activity_;
    bool isRefused(const std::string& name) const;
    std::string refusal(const std::string& name, const std::vector<AndroidArg>& args) const;

    std::vector<Call> calls_;
    std::vector<IntentState> started_;
    std::vector<std::string> refused_;
};

}  // namespace haulroad
