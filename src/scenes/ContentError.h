// One problem found in the content: the file (relative to the content root), the line and what is
// wrong. Printed as "file:line: problem".
#pragma once

#include <string>

namespace haulroad {

struct ContentError {
    std::string file;
    int line = 0;  // 1-based; 0 when the problem concerns the whole file
    std::string message;

    std::string text() const {
        return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
    }
};

}  // namespace haulroad
