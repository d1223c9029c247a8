#pragma once

#include <stdexcept>
#include <string>

namespace spritel {

// Every failure the core reports: the message names the file, frame or line and what is wrong.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace spritel
