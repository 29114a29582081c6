// The PNG writer's code for the browser build: the desktop links the system's stb library, which
// the browser build has only as headers, so the map command's writer is compiled in here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
