#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace spritel {

// Every failure the core reports: the message names the file, frame or line and what is wrong.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A fault in an encoded frame or DEF file, with the byte offset where it was found.
class DecodeError : public std::runtime_error {
public:
    DecodeError(const std::string& what, std::size_t offset) : std::runtime_error(what), offset_(offset) {}
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

} // namespace spritel
