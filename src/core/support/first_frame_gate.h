#pragma once

#include <functional>

// Work that start-up leaves until the window has drawn its first frame, such
// as asking the secret store for a key the preferences open without: the
// library and bus connection that costs would otherwise delay that frame. The
// host closes the gate before start-up and opens it once its first frame is
// out; where nothing closes it (tests, tools), work runs at once.
namespace first_frame_gate {
void close();
// Runs what waited, in the order it came; later work runs at once.
void open();
void runWhenOpen(std::function<void()> work);
}  // namespace first_frame_gate
