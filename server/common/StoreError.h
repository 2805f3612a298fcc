#pragma once
// A database that could not be opened, read or written: what our servers' stores throw.
#include <stdexcept>

namespace store {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace store
