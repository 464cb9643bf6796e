// Windows bitmap decoding: any bytes as a picture file. Promises checked:
//  - a decoded picture has sides of 1 to kMaxPictureSide pixels, came from a
//    file holding at least one bit for each of its pixels (rows padded to
//    4 bytes), and has a buffer of width * height * 3 bytes;
//  - a refused picture is left empty.

#include "fuzz/FuzzSupport.h"
#include "services/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzFolder();
    WriteInput("F/T/Fuzz.bmp", data, size);
    cPicture picture;
    if (!LoadBitmapPicture("./F/T/Fuzz.bmp", picture)) {
        FUZZ_CHECK(picture.pixels == nullptr && picture.width == 0 && picture.height == 0);
        return 0;
    }
    FUZZ_CHECK(picture.pixels != nullptr);
    FUZZ_CHECK(picture.width >= 1 && picture.width <= kMaxPictureSide);
    FUZZ_CHECK(picture.height >= 1 && picture.height <= kMaxPictureSide);
    const unsigned long long rowBytes = (picture.width + 31ULL) / 32 * 4;
    FUZZ_CHECK(26 + rowBytes * picture.height <= size);
    const size_t bytes = static_cast<size_t>(picture.width) * picture.height * 3;
    volatile unsigned char last = picture.pixels[bytes - 1];
    (void)last;
    return 0;
}
