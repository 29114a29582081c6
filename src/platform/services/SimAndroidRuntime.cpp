// Simulated Android runtime. Signatures are checked as the real bridge would: a method exists only
// with the argument kinds it is declared with.
#include "platform/services/SimAndroidRuntime.h"

#include <functional>
#include <set>

namespace haulroad {
namespace {

// Plays the part of a small Android runtime with four classes, keeping its objects in a table
// keyed by id. The bridge operations run through one recorder, which logs the call, applies any
// refusal, runs the operation's body and journals it only on success. Bodies throw AndroidError
// for an unknown class, field, method or object, which leaves the logged call marked as failed. A
// share passes through in steps: create an intent, fill it by calls, then start it from the
// activity, which raises the effect the player sees.
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kEnvironment = "android.os.Environment";
constexpr const char* kFile = "java.io.File";
constexpr const char* kActivity = "android.app.Activity";

const std::set<std::string>& knownClasses() {
    static const std::set<std::string> classes{kIntent, kEnvironment, kFile, kActivity};
    return classes;
}

// Text is returned as it is; an object becomes its class and id, such as
// "android.content.Intent#2", so that recorded calls show which object was passed.
std::string render(const AndroidArg& arg) {
    if (const auto* s = std::get_if<std::string>(&arg)) return *s;
    const auto& o = std::get<AndroidObject>(arg);
    return o ? o.className + "#" + std::to_string(o.id) : "null";
}

// "(String, String)" style signature text of the arguments, for error messages.
std::string signature(const std::vector<AndroidArg>& args) {
    std::string s = "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) s += ", ";
        s += std::holds_alternative<std::string>(args[i]) ? "String"
                                                          : std::get<AndroidObject>(args[i]).className;
    }
    return s + ")";
}

// The count is tested first, so after a true result the caller can index up to count and take each
// argument as a string.
bool allStrings(const std::vector<AndroidArg>& args, std::size_t count) {
    if (args.size() != count) return false;
    for (const auto& a : args)
        if (!std::holds_alternative<std::string>(a)) return false;
    return true;
}

// Because this never returns, the lambdas below may end with it without a return statement.
// Calling setAction with no arguments gives "no method setAction() in class
// android.content.Intent".
[[noreturn]] void noMethod(const std::string& cls, const std::string& method,
                           const std::vector<AndroidArg>& args) {
    throw AndroidError("no method " + method + signature(args) + " in class " + cls);
}

}  // namespace

SimAndroidRuntime::SimAndroidRuntime(Journal& journal) : journal_(journal) {
    // Made directly, so the activity exists from the start without appearing among the recorded
    // calls.
    activity_ = make(kActivity);
}

AndroidValue SimAndroidRuntime::record(std::string name, const std::vector<AndroidArg>& args,
                                       const std::function<AndroidValue()>& body) {
    // Logged as failed before anything can throw; only a body that returns normally changes that.
    Call c{name, {}, false};
    for (const auto& a : args) c.args.push_back(render(a));
    calls_.push_back(std::move(c));
    // An index stays valid if calls_ grows while the body runs, where a reference might not.
    std::size_t index = calls_.size() - 1;
    // Refusal comes before the body, so a refused call changes no object and starts nothing.
    if (isRefused(name)) throw AndroidError(refusal(name, args));  // recorded as failed
    AndroidValue result = body();  // throws past us: the call stays recorded as failed
    calls_[index].ok = true;
    journal_.add("android", std::move(name));
    return result;
}

// An entry matches the full name or its tail after a dot. For
// "android.app.Activity.startActivity", both "startActivity" and "Activity.startActivity" match,
// but "Activity" does not, as the character before that ending is a "t". The size test keeps the
// index in range.
bool SimAndroidRuntime::isRefused(const std::string& name) const {
    for (const std::string& r : refused_) {
        if (name == r ||
            (name.size() > r.size() && name.ends_with(r) && name[name.size() - r.size() - 1] == '.'))
            return true;
    }
    return false;
}

std::string SimAndroidRuntime::refusal(const std::string& name, const std::vector<AndroidArg>& args) const {
    // A started intent that no app accepts names the intent, as the runtime's own exception does.
    if (name.ends_with(".startActivity") && args.size() == 1 &&
        std::holds_alternative<AndroidObject>(args[0])) {
        // Looked up without live(), which would throw its own error; an unknown object just gets
        // the general message below.
        auto it = objects_.find(std::get<AndroidObject>(args[0]).id);
        if (it != objects_.end() && it->second.className == kIntent) {
            const IntentState& in = it->second.intent;
            return "No Activity found to handle Intent { act=" + in.action.value_or("null") +
                   " typ=" + in.type.value_or("null") + " }";
        }
    }
    return name + " was refused";
}

// The table entry made here is what live() and intent() later look up by id; a handle alone holds
// no state.
AndroidObject SimAndroidRuntime::make(const std::string& className) {
    std::int64_t id = nextId_++;
    objects_[id] = Object{className, {}, {}};
    return AndroidObject{className, id};
}

// Resolves a handle to its state. The handle's class must agree with the table, so a made-up
// handle with a valid id but another class is refused. An empty expectedClass accepts any class.
SimAndroidRuntime::Object& SimAndroidRuntime::live(const AndroidObject& obj,
                                                   const std::string& expectedClass) {
    auto it = objects_.find(obj.id);
    if (!obj || it == objects_.end() || it->second.className != obj.className)
        throw AndroidError("not a live object: " + render(obj));
    if (!expectedClass.empty() && it->second.className != expectedClass)
        throw AndroidError("expected an object of class " + expectedClass + ", got " + render(obj));
    return it->second;
}

AndroidClass SimAndroidRuntime::findClass(const std::string& name) {
    // The call is recorded under the bare class name, so refusing "Intent" blocks this lookup but
    // not methods such as setType on an intent.
    record(name, {}, [&]() -> AndroidValue {
        if (!knownClasses().count(name)) throw AndroidError("class not found: " + name);
        return {};
    });
    return AndroidClass{name};
}

AndroidObject SimAndroidRuntime::newObject(const AndroidClass& cls) {
    AndroidValue v = record(cls.name + ".<init>", {}, [&]() -> AndroidValue {
        // Checked again because an AndroidClass can be built from any name without findClass.
        if (!knownClasses().count(cls.name)) throw AndroidError("class not found: " + cls.name);
        // Only intents can be constructed; a file comes from getExternalStorageDirectory and the
        // activity from currentActivity.
        if (cls.name != kIntent) throw AndroidError("no constructor without arguments in class " + cls.name);
        return make(cls.name);
    });
    return std::get<AndroidObject>(v);
}

AndroidValue SimAndroidRuntime::getStatic(const AndroidClass& cls, const std::string& field) {
    return record(cls.name + "." + field, {}, [&]() -> AndroidValue {
        static const std::map<std::string, std::string> intentFields{
            {"ACTION_SEND", "android.intent.action.SEND"},
            {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
            {"EXTRA_TEXT", "android.intent.extra.TEXT"},
        };
        if (cls.name == kIntent) {
            if (auto it = intentFields.find(field); it != intentFields.end()) return it->second;
        }
        throw AndroidError("no static field " + field + " in class " + cls.name);
    });
}

AndroidValue SimAndroidRuntime::callStatic(const AndroidClass& cls, const std::string& method,
                                           const std::vector<AndroidArg>& args) {
    return record(cls.name + "." + method, args, [&]() -> AndroidValue {
        if (cls.name == kEnvironment && method == "getExternalStorageDirectory" && args.empty()) {
            AndroidObject file = make(kFile);
            // The path is set on the table entry, since the handle carries only class and id;
            // getAbsolutePath reads it from there.
            objects_[file.id].path = storagePath_;
            return file;
        }
        noMethod(cls.name, method, args);
    });
}

AndroidValue SimAndroidRuntime::call(const AndroidObject& target, const std::string& method,
                                     const std::vector<AndroidArg>& args) {
    return record(target.className + "." + method, args, [&]() -> AndroidValue {
        // Runs inside the body, so a call on a dead or null object is still recorded, as failed,
        // before the error leaves.
        Object& self = live(target, "");
        if (self.className == kIntent) {
            if (method == "setAction" && allStrings(args, 1)) {
                self.intent.action = std::get<std::string>(args[0]);
                // The intent setters hand back their target, as the Java methods do, so calls can
                // be chained.
                return target;
            }
            if (method == "setType" && allStrings(args, 1)) {
                self.intent.type = std::get<std::string>(args[0]);
                return target;
            }
            if (method == "putExtra" && allStrings(args, 2)) {
                // Extras are appended and a repeated key is kept twice; the share step below
                // settles which one counts.
                self.intent.extras.emplace_back(std::get<std::string>(args[0]),
                                                std::get<std::string>(args[1]));
                return target;
            }
        } else if (self.className == kFile) {
            if (method == "getAbsolutePath" && args.empty()) return self.path;
        } else if (self.className == kActivity) {
            if (method == "startActivity" && args.size() == 1 &&
                std::holds_alternative<AndroidObject>(args[0])) {
                // An object of another class, such as a file, passes the argument test but throws
                // here, before anything is started.
                const IntentState& intent = live(std::get<AndroidObject>(args[0]), kIntent).intent;
                started_.push_back(intent);
                // A send intent is a share: the player sees the share sheet.
                if (intent.action == "android.intent.action.SEND") {
                    SharedText shared;
                    // Later extras overwrite earlier ones: with EXTRA_TEXT set to "a" and then
                    // "b", the shared text is "b". A subject or text that was not set keeps
                    // SharedText's initial value.
                    for (const auto& [key, value] : intent.extras) {
                        if (key == "android.intent.extra.SUBJECT") shared.subject = value;
                        if (key == "android.intent.extra.TEXT") shared.text = value;
                    }
                    journal_.effects().textShared(shared);
                }
                return {};
            }
        }
        // Reached when the method is unknown to the class or its arguments do not fit, since the
        // branches above return only on a full match.
        noMethod(self.className, method, args);
    });
}

AndroidObject SimAndroidRuntime::currentActivity() {
    // Recorded only so that the request is logged and can be refused; the same activity is
    // returned each time.
    record("currentActivity", {}, [] { return AndroidValue{}; });
    return activity_;
}

// Inspects an intent without recording a call. The result is a copy, so later setters do not show
// in it; an unknown id or an object of another class gives nullopt.
std::optional<SimAndroidRuntime::IntentState> SimAndroidRuntime::intent(const AndroidObject& obj) const {
    auto it = objects_.find(obj.id);
    if (it == objects_.end() || it->second.className != kIntent) return std::nullopt;
    return it->second.intent;
}

}  // namespace haulroad
