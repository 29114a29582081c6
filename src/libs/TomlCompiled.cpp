// The TOML library compiled into the program once, instead of loading its shared library at every
// start (one shared object fewer for the dynamic loader to map and relocate). Every file that
// includes it sees TOML_HEADER_ONLY=0 (set by the haulroad_toml target), so the definitions live here.
#define TOML_IMPLEMENTATION
#include <toml++/toml.h>
