#pragma once
// Runs a piece of a test as a user without root's right to write every file: tests of
// refusals for want of rights run as root in CI.
#include <functional>

namespace zelvo::test {

// Runs `body` as that user (in a child process as "nobody" when the tests run as root,
// else here) and returns what it returned; 255 when the user could not be taken, 254 when
// the child did not end normally.
int AsOrdinaryUser(const std::function<int()>& body);

}  // namespace zelvo::test
