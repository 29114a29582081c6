// Touch and pointer input as the logic reads it each frame. The desktop build and the tests feed it.
#pragma once

namespace haulroad {

class Input {
public:
};

}  // namespace haulroad
