// The screen reader's repeated click, dropped before Qt sees it. Where the program runs on no X
// server, or is built without X11, nothing is dropped.
#pragma once

namespace ui::x11 {

// From the first call on, while assistive technology is active, drops a press that merely
// repeats the screen reader's synthetic click before it (see ScreenReaderRepeat.h), with its
// release. Needs the application.
void dropScreenReaderRepeat();

} // namespace ui::x11
