// Texture has nothing out of line yet; the file keeps the class in its own pair.
#include "platform/engine/Texture.h"
