#pragma once

#include "core/bytes.h"

namespace spritel::examples {

// The example creature as an artist keeps it in Aseprite: an indexed sprite of its walk and
// attack, tagged "walk" (user data "group 0") and "attack" ("group 12"), drawn on a layer above
// a layer named "shadow" that holds the shadow on the ground.
Bytes creatureAseprite();

// The rendered ball as an RGBA sprite of one tag, "bounce".
Bytes ballAseprite();

} // namespace spritel::examples
