#include "kestrune/platform/image/PngCodec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "support/PngFiles.h"

using platform::PngCodec;

// The largest single request to operator new since the last reset, and the sum of all of them:
// the decoded pixels are reserved through it.
namespace {
std::atomic<std::size_t> largestRequest{0};
std::atomic<std::size_t> totalRequested{0};
}  // namespace

void* operator new(std::size_t n) {
    totalRequested.fetch_add(n, std::memory_order_relaxed);
    std::size_t seen = largestRequest.load(std::memory_order_relaxed);
    while (n > seen && !largestRequest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
// GCC takes the free of memory that came from operator new for a mismatch, not seeing that the
// replaced operator new is malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct FormCase {
    const char* name;
    uint32_t width, height;
    testpng::Form form;
    std::vector<unsigned char> rows;
    std::vector<uint32_t> expected;  // straight ARGB, row by row
};

testpng::Form form(int colorType, int depth) {
    testpng::Form f;
    f.colorType = colorType;
    f.bitDepth = depth;
    return f;
}

std::vector<FormCase> formCases() {
    std::vector<FormCase> cases;
    // Colour stays as stored under a low alpha: the decoder must not premultiply.
    cases.push_back({"rgba8",
                     2,
                     1,
                     form(PNG_COLOR_TYPE_RGBA, 8),
                     {0x10, 0x20, 0x30, 0x80, 0xFF, 0x00, 0x00, 0x00},
                     {0x80102030, 0x00FF0000}});
    cases.push_back(
        {"rgb8", 2, 1, form(PNG_COLOR_TYPE_RGB, 8), {1, 2, 3, 250, 251, 252}, {0xFF010203, 0xFFFAFBFC}});
    // To the nearest 8-bit value, floor(v * 255 / 65535 + 0.5): the high byte alone would give
    // 0x00, 0x12, 0x6A and 0xFE.
    cases.push_back({"rgba16 rounds to the nearest",
                     1,
                     1,
                     form(PNG_COLOR_TYPE_RGBA, 16),
                     {0x00, 0x81, 0x12, 0x99, 0x6A, 0xD5, 0xFE, 0x40},
                     {0xFD01136A}});
    cases.push_back({"grey8", 2, 1, form(PNG_COLOR_TYPE_GRAY, 8), {0x00, 0x7F}, {0xFF000000, 0xFF7F7F7F}});
    cases.push_back(
        {"grey1", 3, 1, form(PNG_COLOR_TYPE_GRAY, 1), {0b10100000}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}});
    cases.push_back({"grey alpha8", 1, 1, form(PNG_COLOR_TYPE_GRAY_ALPHA, 8), {0x40, 0x20}, {0x20404040}});
    {
        FormCase c{"palette8 with transparency",    3,         1,
                   form(PNG_COLOR_TYPE_PALETTE, 8), {0, 1, 2}, {0x00FF0000, 0x8000FF00, 0xFF0000FF}};
        c.form.palette = {{0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}};
        c.form.paletteAlpha = {0x00, 0x80};  // shorter than the palette: the rest is opaque
        cases.push_back(c);
    }
    {
        FormCase c{"palette2",
                   4,
                   1,
                   form(PNG_COLOR_TYPE_PALETTE, 2),
                   {0b00011011},
                   {0xFF000000, 0xFF111111, 0xFF222222, 0xFF333333}};
        c.form.palette = {{0, 0, 0}, {0x11, 0x11, 0x11}, {0x22, 0x22, 0x22}, {0x33, 0x33, 0x33}};
        cases.push_back(c);
    }
    {
        FormCase c{"rgb8 with a transparent colour", 2, 1, form(PNG_COLOR_TYPE_RGB, 8), {9, 8, 7, 1, 2, 3},
                   {0x00090807, 0xFF010203}};
        c.form.hasTransColor = true;
        c.form.transColor.red = 9;
        c.form.transColor.green = 8;
        c.form.transColor.blue = 7;
        cases.push_back(c);
    }
    {
        // Adam7 spreads a 3 x 3 picture over several passes.
        FormCase c{"interlaced rgba8", 3, 3, form(PNG_COLOR_TYPE_RGBA, 8), {}, {}};
        c.form.interlaced = true;
        for (uint32_t i = 0; i < 9; ++i) {
            uint32_t argb = (0x10 + i) << 24 | i << 16 | (i * 2) << 8 | (i * 3);
            c.rows.insert(c.rows.end(), {uint8_t(i), uint8_t(i * 2), uint8_t(i * 3), uint8_t(0x10 + i)});
            c.expected.push_back(argb);
        }
        cases.push_back(c);
    }
    return cases;
}

std::vector<unsigned char> smallRgba() {
    std::vector<uint32_t> px;
    for (uint32_t i = 0; i < 6 * 5; ++i) px.push_back(0x01000000u * (i * 8) | i * 0x030507);
    return testpng::rgba(6, 5, px);
}

}  // namespace

TEST(PngCodec, DecodesEveryFormToStraightArgb) {
    for (const FormCase& c : formCases()) {
        SCOPED_TRACE(c.name);
        auto bytes = testpng::write(c.width, c.height, c.form, c.rows);
        auto bmp = PngCodec::decode(bytes.data(), bytes.size());
        ASSERT_EQ(bmp->get_width(), int32_t(c.width));
        ASSERT_EQ(bmp->get_height(), int32_t(c.height));
        std::vector<uint32_t> got(bmp->data(), bmp->data() + c.width * c.height);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(PngCodec, EncodeThenDecodeKeepsEveryPixel) {
    platform::BitmapData src(7, 3, true, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x)
            src.setPixel32(x, y, uint32_t(x * 36) << 24 | uint32_t(y * 80 + x) << 8 | 0xC00011);
    }
    auto bytes = PngCodec::encode(src);
    auto back = PngCodec::decode(bytes.data(), bytes.size());
    ASSERT_EQ(back->get_width(), 7);
    EXPECT_EQ(std::vector<uint32_t>(back->data(), back->data() + 21),
              std::vector<uint32_t>(src.data(), src.data() + 21));
}

// Every cut of a valid file either fails with the decoder's error or, once all image data is
// there, decodes in full: never a crash or a partial picture.
TEST(PngCodec, EveryTruncationFailsCleanly) {
    auto bytes = smallRgba();
    auto full = PngCodec::decode(bytes.data(), bytes.size());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        try {
            auto bmp = PngCodec::decode(bytes.data(), n);
            ASSERT_EQ(bmp->get_width(), 6);
            EXPECT_EQ(std::vector<uint32_t>(bmp->data(), bmp->data() + 30),
                      std::vector<uint32_t>(full->data(), full->data() + 30));
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Invalid PNG: ", 0), 0u) << e.what();
        }
        if (n < bytes.size() - 12) {
            EXPECT_EQ(PngCodec::tryDecode(bytes.data(), n), nullptr);  // image data incomplete
        }
    }
}

TEST(PngCodec, RejectsBrokenAndOversizedFiles) {
    auto good = smallRgba();
    auto badCrc = good;
    badCrc[8 + 8 + 3] ^= 0x01;  // a byte of IHDR's data: its CRC no longer matches
    auto badData = good;
    for (std::size_t i = good.size() - 30; i < good.size() - 16; ++i) badData[i] ^= 0x5A;  // inside IDAT
    auto noData = testpng::header(4, 4);
    testpng::chunk(noData, "IEND", {});
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"signature only", std::vector<unsigned char>(good.begin(), good.begin() + 8)},
        {"header crc", badCrc},
        {"corrupt image data", badData},
        {"no image data", noData},
        {"zero width", testpng::header(0, 4)},
        {"side above the limit", testpng::header(PngCodec::kMaxSide + 1, 1)},
        {"too many pixels", testpng::header(PngCodec::kMaxSide, PngCodec::kMaxSide)},
        {"bad depth for the colour type", testpng::header(4, 4, 3, PNG_COLOR_TYPE_RGB)},
        // Found by the fuzzer: chunks that made libpng ask for some 700 MB while reading the header.
        {"chunk asking for a huge buffer",
         std::vector<unsigned char>{
             0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
             0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x03, 0x00, 0x00, 0x00, 0x9e,
             0x2f, 0x6e, 0x4c, 0x00, 0x00, 0x00, 0x04, 0x67, 0x41, 0x50, 0x4c, 0x54, 0x45, 0x4d, 0x4d,
             0x4d, 0x92, 0x82, 0x2f, 0x2c, 0x00, 0x00, 0x25, 0x74, 0x45, 0x58, 0x74, 0x64, 0x61, 0x0d,
             0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x05,
             0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,
             0x04, 0x08, 0x03, 0x00, 0x00, 0x00, 0x9e, 0x2f, 0x6e, 0x4c, 0x00, 0x00, 0x00, 0x04, 0x67,
             0x41, 0x4d, 0x41, 0x00, 0x00, 0xb1, 0x8f, 0x0b, 0xfc, 0x61, 0x05, 0x00, 0x00, 0x00, 0x35,
             0x49, 0x1e, 0x1e, 0x1e, 0x1e, 0x1e, 0x1e, 0x1e, 0x00, 0x04, 0x67, 0x41, 0x4d, 0x41, 0x00,
             0x00, 0xb1, 0xfc, 0x71, 0x05, 0x00, 0x00, 0x00, 0x20, 0x60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(PngCodec::decode(c.bytes.data(), c.bytes.size()), std::runtime_error);
        EXPECT_EQ(PngCodec::tryDecode(c.bytes.data(), c.bytes.size()), nullptr);
    }
}

// A short file cannot hold a large picture: it fails before the pixels are reserved, while a
// complete picture that compresses about as well as deflate allows still decodes.
TEST(PngCodec, AShortFileDeclaringALargePictureFailsBeforeReservingItsPixels) {
    auto bytes = testpng::header(8192, 8192);  // 256 MB of pixels
    std::vector<unsigned char> data(20000, 0);
    data[0] = 0x78;
    data[1] = 0x01;
    testpng::chunk(bytes, "IDAT", data);  // and no more: the file ends here
    largestRequest = 0;
    try {
        PngCodec::decode(bytes.data(), bytes.size());
        FAIL() << "decoded";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid PNG: truncated data");
    }
    EXPECT_LT(largestRequest.load(), std::size_t(1) << 20);

    const uint32_t side = 1024;
    auto zeros = testpng::write(side, side, testpng::Form{}, std::vector<unsigned char>(side * side * 4, 0));
    ASSERT_LT(zeros.size() * 1000, std::size_t(side) * side * 4) << "not compressed near the limit";
    auto bmp = PngCodec::decode(zeros.data(), zeros.size());
    EXPECT_EQ(bmp->get_width(), int32_t(side));
    EXPECT_EQ(bmp->getPixel32(side - 1, side - 1), 0u);
}

// Only the side limit refuses these: the message says so and gives the limit, where libpng alone
// would say "Invalid IHDR data".
TEST(PngCodec, APictureOverTheSizeLimitIsRefusedAsTooLarge) {
    for (auto [w, h] :
         {std::pair<uint32_t, uint32_t>{PngCodec::kMaxSide + 1, 1}, {1, PngCodec::kMaxSide + 1}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        auto bytes =
            testpng::write(w, h, testpng::Form{}, std::vector<unsigned char>(std::size_t(w) * h * 4, 7));
        try {
            PngCodec::decode(bytes.data(), bytes.size());
            FAIL() << "decoded";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Invalid PNG: image too large: " + std::to_string(w) + " x " + std::to_string(h) +
                          " pixels (the limit is 16384 pixels a side and 67108864 in all)");
        }
    }
    const uint32_t side = PngCodec::kMaxSide;
    auto atLimit = testpng::write(side, 1, testpng::Form{}, std::vector<unsigned char>(side * 4, 0x40));
    EXPECT_EQ(PngCodec::decode(atLimit.data(), atLimit.size())->getPixel32(int32_t(side) - 1, 0),
              0x40404040u);
}

// The pixels are decoded into the bitmap itself: nothing else of the picture's size is reserved.
TEST(PngCodec, DecodingReservesThePictureOnce) {
    const uint32_t side = 512;
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        testpng::Form f;
        f.interlaced = interlaced;
        auto bytes = testpng::write(side, side, f, std::vector<unsigned char>(side * side * 4, 0x33));
        totalRequested = 0;
        auto bmp = PngCodec::decode(bytes.data(), bytes.size());
        const std::size_t pictureBytes = std::size_t(side) * side * 4;
        EXPECT_LT(totalRequested.load(), pictureBytes + pictureBytes / 8);
        EXPECT_EQ(bmp->getPixel32(int32_t(side) - 1, int32_t(side) - 1), 0x33333333u);
    }
}

// Gamma and colour-space chunks do not change the stored values (see the README).
TEST(PngCodec, GammaAndColourSpaceChunksLeaveTheStoredValues) {
    auto plain = testpng::rgba(2, 1, {0xFF804020, 0x80102030});
    std::vector<unsigned char> tagged(plain.begin(), plain.begin() + 33);  // signature and IHDR
    testpng::chunk(tagged, "gAMA", {0x00, 0x01, 0x86, 0xA0});              // gamma 1.0
    testpng::chunk(tagged, "sRGB", {0x00});
    tagged.insert(tagged.end(), plain.begin() + 33, plain.end());
    auto bmp = PngCodec::decode(tagged.data(), tagged.size());
    EXPECT_EQ(bmp->getPixel32(0, 0), 0xFF804020u);
    EXPECT_EQ(bmp->getPixel32(1, 0), 0x80102030u);
}
