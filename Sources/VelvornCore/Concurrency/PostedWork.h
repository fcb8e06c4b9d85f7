#pragma once

namespace velvorn {

// For the end of the program, once its event loop has ended: runs what was posted to the
// main thread's loop and has not run yet. Releasing an object can leave a coroutine to be
// resumed through the loop: a session's listening task learns only that way that the
// event stream of its released client has finished. Without this turn such a task stays
// suspended and its frame is never freed.
void runPostedWork();

} // namespace velvorn
