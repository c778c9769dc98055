// The tests' window that does nothing: the session's, under the tests' name.
#pragma once
#include "session/NullWindow.h"

namespace zabel::test {
using NullWindow = zabel::NullWindow;
}  // namespace zabel::test
