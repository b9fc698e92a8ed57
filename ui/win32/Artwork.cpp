/*
 * Turns picture resources of the program into GDI objects. Decode runs a resource through the
 * Windows Imaging Component into a Picture, plain BGRA pixels in memory, from which ColourBitmap
 * and TransparencyMask build bitmaps. LoadBanner hands its bitmap to the caller, who must delete
 * it; LoadHandCursor joins two bitmaps into a cursor and deletes them itself. A failed decoding
 * travels as a Picture without pixels, which both loaders turn into nullptr. The calling thread
 * must have initialised COM first.
 */
#include "Artwork.h"

#include <wincodec.h>

#include <memory>
#include <vector>

#include "WindowLayout.h"
#include "resource.h"

namespace quindor::win32 {

namespace {

constexpr int kBaseDpi = 96;
// Above this the double-size pictures are nearer to the screen than the plain ones.
constexpr int kDoubleSizeAboveDpi = kBaseDpi * 3 / 2;
constexpr int kDoubleSize = 2;

// Gives back one COM reference. unique_ptr does not call its deleter for a null pointer, so no
// null check is needed.
struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename T>
using ComPtr = std::unique_ptr<T, ComRelease>;

template <typename T>
ComPtr<T> Owned(T* object) {
    // Takes over the reference the creating call handed out, without an AddRef; the raw pointer
    // must not be released again.
    return ComPtr<T>(object);
}

// Pixels of four bytes, blue, green, red and alpha, in rows, top row first.
struct Picture {
    UINT width = 0;
    UINT height = 0;
    // Empty marks a picture that could not be decoded; the loaders test this, not the width or
    // height.
    std::vector<BYTE> pixels;
};
constexpr UINT kBytesPerPixel = 4;
constexpr UINT kAlphaByte = 3;

// Decodes the picture of the RCDATA resource `id`; an empty picture when it cannot.
Picture Decode(int id) {
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
    if (found == nullptr) {
        return {};
    }
    // Resource memory belongs to the loaded module and is not freed here. The stream below reads
    // it in place.
    auto* bytes = static_cast<BYTE*>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);

    IWICImagingFactory* rawFactory = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&rawFactory)))) {
        return {};
    }
    const auto factory = Owned(rawFactory);
    IWICStream* rawStream = nullptr;
    if (FAILED(factory->CreateStream(&rawStream))) {
        return {};
    }
    const auto stream = Owned(rawStream);
    IWICBitmapDecoder* rawDecoder = nullptr;
    IWICBitmapFrameDecode* rawFrame = nullptr;
    IWICFormatConverter* rawConverter = nullptr;
    if (FAILED(stream->InitializeFromMemory(bytes, size)) ||
        FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, &rawDecoder))) {
        return {};
    }
    const auto decoder = Owned(rawDecoder);
    if (FAILED(decoder->GetFrame(0, &rawFrame))) {
        return {};
    }
    const auto frame = Owned(rawFrame);
    if (FAILED(factory->CreateFormatConverter(&rawConverter))) {
        return {};
    }
    const auto converter = Owned(rawConverter);
    Picture picture;
    // Whatever format the resource is stored in, the pixels come out as 32-bit BGRA, which the
    // alpha offset and the 32-bit bitmap rely on.
    if (FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&picture.width, &picture.height))) {
        return {};
    }
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height *
                          kBytesPerPixel);
    const UINT stride = picture.width * kBytesPerPixel;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * picture.height,
                                     picture.pixels.data()))) {
        // Returns a fresh Picture because this one already has its size and a zeroed buffer, and
        // would pass for a decoded one.
        return {};
    }
    return picture;
}

HBITMAP ColourBitmap(const Picture& picture) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(picture.width);
    info.bmiHeader.biHeight = -static_cast<LONG>(picture.height);  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        // Rows of four-byte pixels need no padding in a DIB, so the whole buffer is copied in one
        // go. The memory at bits belongs to the bitmap.
        std::copy(picture.pixels.begin(), picture.pixels.end(), static_cast<BYTE*>(bits));
    }
    return bitmap;
}

// The cursor's AND mask: set where the picture is transparent. Rows of a
// monochrome bitmap are padded to 16 bits.
HBITMAP TransparencyMask(const Picture& picture) {
    // Rounds up to whole 16-bit words: 32 pixels give 47 / 16 * 2 = 4 bytes, 33 pixels give 48 /
    // 16 * 2 = 6.
    const UINT rowBytes = (picture.width + 15) / 16 * 2;
    std::vector<BYTE> bits(static_cast<std::size_t>(rowBytes) * picture.height, 0);
    for (UINT y = 0; y < picture.height; ++y) {
        for (UINT x = 0; x < picture.width; ++x) {
            const BYTE alpha =
                picture.pixels[(y * picture.width + x) * kBytesPerPixel + kAlphaByte];
            if (alpha == 0) {
                // The leftmost pixel is the highest bit: x = 10 falls in byte 1 of the row, as
                // 0x80 >> 2 = 0x20.
                bits[y * rowBytes + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            }
        }
    }
    return CreateBitmap(static_cast<int>(picture.width), static_cast<int>(picture.height), 1, 1,
                        bits.data());
}

}  // namespace

// The limit is 96 * 3 / 2 = 144, itself excluded: 144 dpi takes the plain picture, 145 and 192 the
// double one.
bool TakesDoubleSizeArtwork(int dpi) { return dpi > kDoubleSizeAboveDpi; }

HBITMAP LoadBanner(int dpi) {
    const Picture picture =
        Decode(TakesDoubleSizeArtwork(dpi) ? QUINDOR_BANNER_2X_ID : QUINDOR_BANNER_ID);
    return picture.pixels.empty() ? nullptr : ColourBitmap(picture);
}

HCURSOR LoadHandCursor(int dpi) {
    const bool doubleSize = TakesDoubleSizeArtwork(dpi);
    const Picture picture = Decode(doubleSize ? QUINDOR_HAND_2X_ID : QUINDOR_HAND_ID);
    if (picture.pixels.empty()) {
        return nullptr;
    }
    // The layout gives the hot spot in pixels of the plain picture, so it is doubled along with
    // the picture.
    const DWORD scale = doubleSize ? kDoubleSize : 1;
    ICONINFO info{};
    info.fIcon = FALSE;
    info.xHotspot = static_cast<DWORD>(layout::kHandHotSpot.x) * scale;
    info.yHotspot = static_cast<DWORD>(layout::kHandHotSpot.y) * scale;
    info.hbmMask = TransparencyMask(picture);
    info.hbmColor = ColourBitmap(picture);
    HCURSOR cursor = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so these are deleted whether or not the cursor was
    // made.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return cursor;
}

}  // namespace quindor::win32
