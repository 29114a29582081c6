// The bridge to the Android runtime: classes and objects by name, static fields, method calls with
// string and object arguments, and the current activity. Every failure throws AndroidError.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/AndroidError.h"

namespace haulroad {

/// A class found by name.
struct AndroidClass {
    std::string name;  // fully qualified, e.g. "android.content.Intent"
};

/// A live object on the Android side; id 0 is the null object.
struct AndroidObject {
    std::string className;
    std::int64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

using AndroidArg = std::variant<std::string, AndroidObject>;
/// What a call or a field gives back: nothing (void or null), a string, or an object.
using AndroidValue = std::variant<std::monostate, std::string, AndroidObject>;

class AndroidBridge {
  public:
    virtual ~AndroidBridge() = default;

    virtual AndroidClass findClass(const std::string& name) = 0;
    /// A new object made with the constructor that takes no arguments.
    virtual AndroidObject newObject(const AndroidClass& cls) = 0;
    virtual AndroidValue getStatic(const AndroidClass& cls, const std::string& field) = 0;
    virtual AndroidValue callStatic(const AndroidClass& cls, const std::string& method,
                                    const std::vector<AndroidArg>& args = {}) = 0;
    virtual AndroidValue call(const AndroidObject& target, const std::string& method,
                              const std::vector<AndroidArg>& args = {}) = 0;
    /// The activity that the game runs in.
    virtual AndroidObject currentActivity() = 0;
};

}  // namespace haulroad
