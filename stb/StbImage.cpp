// The decoder's one compiled copy, in the fuzz build only (see CMakeLists.txt):
// configured as Debian's shared build is, with every format and the library's
// own failure messages. The vertical flip is a per-thread setting: a caller
// that wants it sets it for its own load and puts it back.

#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
