// A module with thread-local data, loaded at run time: the C library allocates
// each thread's block of it from the heap when the thread first touches it.
namespace {

constexpr int kBlockBytes = 40;

thread_local const char perThread[kBlockBytes] = {1};

}  // namespace

extern "C" const char* PerThreadData() { return perThread; }
