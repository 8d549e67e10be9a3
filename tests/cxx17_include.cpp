// Included below C++20, the C++ header must stop with a message that says
// what it needs (the test compiles this with -std=c++17).
#include <datelib/datelib.hpp>
