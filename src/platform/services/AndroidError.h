// Thrown by the Android bridge when a class, field or method is unknown or a call fails. Callers
// catch it and log its message; it never ends the process.
#pragma once

#include <stdexcept>
#include <string>

namespace haulroad {

class AndroidError : public std::runtime_error {
  public:
    explicit AndroidError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace haulroad
