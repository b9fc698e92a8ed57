/*
 * Checks the icon and version resources built into the running test program, read back through the
 * Win32 API. The icon tests parse the group directory, then follow each entry's id to the RT_ICON
 * resource holding that image. The version tests share a fixture that loads the version block from
 * the program's own file before each test and answers lookups by path. Missing data comes back as
 * an empty vector, a null pointer or an empty string, so the tests assert on the result before
 * looping over it or dereferencing it.
 */
#include <windows.h>
// windows.h first: winver.h needs its types.
#include <gtest/gtest.h>
#include <winver.h>

#include <cstring>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "resource.h"

namespace {

// An RT_GROUP_ICON resource: a header and one entry per image, packed to 2 bytes.
#pragma pack(push, 2)
struct IconGroupHeader {
    WORD reserved;
    WORD type;  // 1 for icons
    WORD count;
};
// The 2-byte packing keeps an entry at 14 bytes; natural alignment of the DWORD would pad it to 16
// and misplace every entry after the first.
struct IconGroupEntry {
    BYTE width;  // 0 stands for 256
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    // Names the RT_ICON resource with the pixels; the group itself holds none.
    WORD id;
};
#pragma pack(pop)

constexpr int kLargestIconSide = 256;

// The bytes of a resource of this program, or none when it has no such resource.
std::vector<BYTE> ResourceBytes(LPCWSTR type, LPCWSTR name) {
    const HMODULE self = GetModuleHandleW(nullptr);
    // FindResourceW takes the name before the type, the reverse of this function's parameters.
    const HRSRC found = FindResourceW(self, name, type);
    if (found == nullptr) {
        return {};
    }
    const HGLOBAL loaded = LoadResource(self, found);
    // The locked bytes belong to the loaded module and are not freed here; the caller gets a copy.
    const std::span<const BYTE> bytes(static_cast<const BYTE*>(LockResource(loaded)),
                                      SizeofResource(self, found));
    return {bytes.begin(), bytes.end()};
}

// Gives no entries when the group is missing or shorter than its header claims.
std::vector<IconGroupEntry> ProgramIconEntries() {
    const std::vector<BYTE> group = ResourceBytes(RT_GROUP_ICON, MAKEINTRESOURCEW(QUINDOR_ICON_ID));
    if (group.size() < sizeof(IconGroupHeader)) {
        return {};
    }
    IconGroupHeader header{};
    std::memcpy(&header, group.data(), sizeof header);
    std::vector<IconGroupEntry> entries(header.count);
    // Four images need 6 + 4 * 14 = 62 bytes; checking this first keeps the copy below from
    // reading past the resource.
    if (group.size() < sizeof header + header.count * sizeof(IconGroupEntry)) {
        return {};
    }
    std::memcpy(entries.data(), std::span(group).subspan(sizeof header).data(),
                header.count * sizeof(IconGroupEntry));
    return entries;
}

// A byte cannot hold 256, so 0 maps to 256, while 48 stays 48.
int Side(BYTE stored) { return stored == 0 ? kLargestIconSide : stored; }

TEST(WindowsResources, ProgramIconHoldsTheSizesTheShellAsksFor) {
    const std::vector<IconGroupEntry> entries = ProgramIconEntries();
    ASSERT_FALSE(entries.empty()) << "no icon group with id " << QUINDOR_ICON_ID;
    // A set, so several images of one size count once, while a missing or additional size fails
    // the comparison.
    std::set<int> sides;
    for (const IconGroupEntry& entry : entries) {
        EXPECT_EQ(Side(entry.width), Side(entry.height)) << "square images only";
        EXPECT_FALSE(ResourceBytes(RT_ICON, MAKEINTRESOURCEW(entry.id)).empty())
            << "image " << entry.id << " of the group is missing";
        sides.insert(Side(entry.width));
    }
    EXPECT_EQ(sides, (std::set<int>{16, 32, 48, 256}));
}

TEST(WindowsResources, EveryIconImageDecodesAtItsStatedSize) {
    constexpr DWORD kIconFormatVersion = 0x00030000;  // what CreateIconFromResourceEx expects
    const std::vector<IconGroupEntry> entries = ProgramIconEntries();
    ASSERT_FALSE(entries.empty());
    for (const IconGroupEntry& entry : entries) {
        const int side = Side(entry.width);
        std::vector<BYTE> image = ResourceBytes(RT_ICON, MAKEINTRESOURCEW(entry.id));
        ASSERT_FALSE(image.empty()) << side << " px";
        // TRUE asks for an icon rather than a cursor.
        const HICON icon =
            CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE,
                                     kIconFormatVersion, side, side, LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr) << "the " << side << " px image does not decode";
        ICONINFO info{};
        // GetIconInfo creates new bitmaps that the caller owns, so both are deleted separately
        // from the icon.
        ASSERT_TRUE(GetIconInfo(icon, &info)) << side << " px";
        BITMAP bitmap{};
        EXPECT_NE(GetObjectW(info.hbmColor, sizeof bitmap, &bitmap), 0) << side << " px";
        EXPECT_EQ(bitmap.bmWidth, side);
        EXPECT_EQ(bitmap.bmHeight, side);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

// Version information as the file's properties show it.
class VersionInformation : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no query runs on an unfilled
    // block.
    void SetUp() override {
        wchar_t path[MAX_PATH];
        ASSERT_NE(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
        ASSERT_NE(size, 0u) << "the program has no version information";
        block_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, block_.data()));
    }

    // The value at a VerQueryValue path, or nullptr.
    void* Query(const wchar_t* subBlock) {
        // The result points into block_, so it is valid only while the fixture lives and must not
        // be freed.
        void* value = nullptr;
        UINT length = 0;
        return VerQueryValueW(block_.data(), subBlock, &value, &length) && length > 0 ? value
                                                                                      : nullptr;
    }

    // Looks in the string table for one language and code page pair; a missing entry yields an
    // empty string, which fails a comparison instead of crashing.
    std::wstring Text(const wchar_t* name) {
        const auto* value = static_cast<const wchar_t*>(
            Query((std::wstring(L"\\StringFileInfo\\040904B0\\") + name).c_str()));
        return value == nullptr ? std::wstring() : std::wstring(value);
    }

private:
    std::vector<char> block_;
};

TEST_F(VersionInformation, NumbersAreTheProjectVersionOfAnApplication) {
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Query(L"\\"));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    // Each DWORD packs two 16-bit parts: 1.2.3 is stored as 0x00010002 here and 0x00030000 in the
    // LS half, whose low word is the fourth part.
    for (const DWORD versionMs : {fixed->dwFileVersionMS, fixed->dwProductVersionMS}) {
        EXPECT_EQ(HIWORD(versionMs), QUINDOR_VERSION_MAJOR);
        EXPECT_EQ(LOWORD(versionMs), QUINDOR_VERSION_MINOR);
    }
    for (const DWORD versionLs : {fixed->dwFileVersionLS, fixed->dwProductVersionLS}) {
        EXPECT_EQ(HIWORD(versionLs), QUINDOR_VERSION_PATCH);
        EXPECT_EQ(LOWORD(versionLs), 0);
    }
}

TEST_F(VersionInformation, TextsNameTheProductItsVersionAndTheLicenceHolder) {
    const std::string version = QUINDOR_VERSION;
    // Widens char by char, which is correct for ASCII text.
    const std::wstring wideVersion(version.begin(), version.end());
    EXPECT_EQ(Text(L"ProductName"), L"Quindor");
    EXPECT_EQ(Text(L"ProductVersion"), wideVersion);
    EXPECT_EQ(Text(L"FileVersion"), wideVersion);
    EXPECT_EQ(Text(L"OriginalFilename"), L"quindor.exe");
    EXPECT_EQ(Text(L"LegalCopyright"), L"Copyright (c) 2026 the Quindor developers");
}

}  // namespace
