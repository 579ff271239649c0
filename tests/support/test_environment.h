#pragma once

namespace testsupport {

// Points HOME and the XDG folders at the build's test home and asks Mesa for its
// software renderer, before any test runs: a test program started by hand
// never touches the real home or documents folder either.
void useTestEnvironment();

}  // namespace testsupport
