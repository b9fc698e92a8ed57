// Loses heap blocks on purpose: run under the sanitizer build's settings,
// LeakSanitizer must report them at exit. Many blocks are lost, so that a
// stale copy of a pointer left on the stack cannot hide them all; a
// thread-local object makes the program use the thread-local storage the
// leak check scans.
#include <cstdio>
#include <string>

namespace {

constexpr int kLostBlocks = 100;

thread_local const std::string perThread(64, 'x');

[[gnu::noinline]] void LoseBlocks() {
    for (int i = 0; i < kLostBlocks; ++i) {
        const auto* lost = new std::string(perThread + " lost on purpose");
        std::printf("planted %zu characters\n", lost->size());
    }
}

}  // namespace

int main() {
    LoseBlocks();
    return 0;
}
