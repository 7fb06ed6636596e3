#pragma once
// An announcement: one line from column 20 of row 14, shown for two seconds over the saved screen.

#include "base/text.h"

namespace semator {

// Shows the text, and the place text from column 32 when there is one, then removes them.
void ShowAnnouncement(Byte attribute, TextView text, TextView placeText = {});

}  // namespace semator
