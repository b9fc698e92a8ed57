// Places this thread's block of a loaded module's thread-local data 16 bytes
// into a page, where GCC 12's sanitizer runtime, when it intercepts
// __tls_get_addr, takes it for a block of an old C library and reads a
// garbage range from the 16 bytes before it; LeakSanitizer's exit check then
// crashes reading that range. Under the sanitizer build's options the program
// must end normally, leak check and all.
// Usage: tls_block_in_page MODULE.so
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::uintptr_t kOffsetTakenForAHeader = 16;
// What the C library asks the allocator for: the module's block, 40 bytes.
constexpr std::size_t kBlockBytes = 40;
constexpr int kMostPadding = 100'000;

// Where a block lies: its address as a number.
std::uintptr_t Address(const void* pointer) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the address is what is measured
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// A block from the C library's allocator: the one the C library takes the
// module's block from, so this allocator itself is under test.
void* TakeBlock() {
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): the C library's allocator is the subject
    return std::malloc(kBlockBytes);
}

void GiveBack(void* block) {
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): gives back a block of TakeBlock()
    std::free(block);
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::span<char*> arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: %s MODULE.so\n", arguments[0]);
        return 2;
    }
    void* module = dlopen(arguments[1], RTLD_NOW);
    if (module == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", arguments[1], dlerror());
        return 2;
    }
    using Data = const char* (*)();
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym gives functions as void*
    const auto data = reinterpret_cast<Data>(dlsym(module, "PerThreadData"));

    // The allocator hands out blocks of one size one after another at a fixed
    // step: blocks are taken until the next one would start at the offset.
    std::vector<void*> padding{TakeBlock()};
    for (int i = 0; i < kMostPadding; ++i) {
        padding.push_back(TakeBlock());
        const std::uintptr_t last = Address(padding.back());
        const std::uintptr_t next = last + (last - Address(padding[padding.size() - 2]));
        if (next % kPage == kOffsetTakenForAHeader) {
            break;
        }
    }
    const char* block = data();
    for (void* pad : padding) {
        GiveBack(pad);
    }
    const std::uintptr_t offset = Address(block) % kPage;
    std::printf("this thread's block lies %lu bytes into a page\n",
                static_cast<unsigned long>(offset));
    // Elsewhere the check would prove nothing: fail rather than pass by luck.
    return offset == kOffsetTakenForAHeader ? EXIT_SUCCESS : 3;
}
