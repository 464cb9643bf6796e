// JPEG decoding: any bytes as a picture file. Promises checked:
//  - a decoded picture has sides of 1 to kMaxPictureSide pixels, no more pixels
//    than the file could code, and a buffer of width * height * 3 bytes (the
//    sanitizer sees a read of its last byte);
//  - a refused picture is left empty.

#include "fuzz/FuzzSupport.h"
#include "services/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzFolder();
    WriteInput("F/T/Fuzz.jpg", data, size);
    cPicture picture;
    if (!LoadJpegPicture("./F/T/Fuzz.jpg", picture)) {
        FUZZ_CHECK(picture.pixels == nullptr && picture.width == 0 && picture.height == 0);
        return 0;
    }
    FUZZ_CHECK(picture.pixels != nullptr);
    FUZZ_CHECK(picture.width >= 1 && picture.width <= kMaxPictureSide);
    FUZZ_CHECK(picture.height >= 1 && picture.height <= kMaxPictureSide);
    FUZZ_CHECK(static_cast<unsigned long long>(picture.width) * picture.height <= 1024ULL * size);
    const size_t bytes = static_cast<size_t>(picture.width) * picture.height * 3;
    volatile unsigned char last = picture.pixels[bytes - 1];
    (void)last;
    return 0;
}
