#pragma once

namespace verbaloom::kde {

// Asks KWin to activate this process's window: a program may not raise itself on Wayland,
// and KWin turns an activation without a token into "demands attention". A KWin script,
// loaded over the bus, run and unloaded; the calls do not wait for KWin.
void raiseOwnWindowThroughKwin();

}  // namespace verbaloom::kde
