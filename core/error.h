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

// A fault in an encoded frame or DEF file, with the byte offset where it was found. It is an
// Error like any other: only a caller that shows the offset catches it apart.
class DecodeError : public Error {
public:
    DecodeError(const std::string& what, std::size_t offset) : Error(what), offset_(offset) {}
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

} // namespace spritel
