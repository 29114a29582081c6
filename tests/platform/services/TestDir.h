// Moved to tests/support/TestDir.h; this name still builds for includes written before the move.
#pragma once

#include "support/TestDir.h"
