// Preloaded into a program (LD_PRELOAD), it finds writes into freed memory
// that the sanitizers cannot see: those of uninstrumented libraries, the GL
// driver and its renderer threads above all. Each freed block of the watched
// sizes is held back, filled with a pattern and with the stack that freed it;
// a block leaving the queue, or still queued at exit, whose pattern changed
// was written after its free: the report names who freed it, and the program
// ends with exit code 99.
//
// A renderer thread that wakes the waiters of a condition variable first
// stalls, as a loaded machine may stall it, and a variable that lies in a
// freed block then ends the program at once, with the same report.
//
//   FREED_BLOCK_WATCH_SIZES=min-max   usable sizes watched (default 120-136:
//                                     the software renderer's fences, 112-byte
//                                     callocs, in their own chunk or in one
//                                     taken whole from a larger free chunk)
//   FREED_BLOCK_WATCH_STALL_US=n      the renderer threads' stall (default 0)
#include <dlfcn.h>
#include <link.h>
#include <execinfo.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" void __libc_free(void*);

namespace {

constexpr unsigned kHeldBlocks = 256;
constexpr int kStackDepth = 20;
constexpr unsigned char kPattern = 0xA5;
constexpr int kFreedObjectInUse = 99;
// The threads of Mesa's llvmpipe are named so.
constexpr char kRendererThreadPrefix[] = "llvmpipe";

struct HeldBlock {
  unsigned char* start;
  size_t size;
  pid_t freeingThread;
  int depth;
  void* stack[kStackDepth];
};

HeldBlock held[kHeldBlocks];
unsigned nextSlot;
unsigned heldCount;
pthread_mutex_t heldLock = PTHREAD_MUTEX_INITIALIZER;
// The watch's own calls (backtrace loads its unwinder) free memory too.
thread_local bool insideWatch;
bool isReady;
// The unwinder frees memory under the lock that backtrace takes: its frees
// pass unwatched.
uintptr_t unwinderStart;
uintptr_t unwinderEnd;
size_t smallestWatched = 120;
size_t largestWatched = 136;
long stallMicroseconds;

void say(const char* text) {
  for (size_t left = std::strlen(text); left > 0;) {
    const ssize_t written = write(STDERR_FILENO, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<size_t>(written);
  }
}

void sayStack(const HeldBlock& block) {
  char line[160];
  std::snprintf(line, sizeof line, "freed_block_watch: freed by thread %d at:\n", block.freeingThread);
  say(line);
  backtrace_symbols_fd(block.stack, block.depth, STDERR_FILENO);
}

void checkPattern(const HeldBlock& block) {
  size_t first = block.size;
  size_t last = 0;
  for (size_t i = 0; i < block.size; ++i) {
    if (block.start[i] == kPattern) continue;
    if (first == block.size) first = i;
    last = i;
  }
  if (first == block.size) return;
  char line[200];
  std::snprintf(line, sizeof line, "freed_block_watch: pid %d: a %zu-byte block was written after its free, bytes %zu..%zu:",
                getpid(), block.size, first, last);
  say(line);
  for (size_t i = first; i <= last && i < first + 32; ++i) {
    std::snprintf(line, sizeof line, " %02x", block.start[i]);
    say(line);
  }
  say("\n");
  sayStack(block);
  _exit(kFreedObjectInUse);
}

// Called with heldLock held.
const HeldBlock* heldBlockHolding(const void* address) {
  const auto* byte = static_cast<const unsigned char*>(address);
  for (unsigned i = 0; i < heldCount; ++i) {
    if (byte >= held[i].start && byte < held[i].start + held[i].size) return &held[i];
  }
  return nullptr;
}

bool isStillPattern(const void* object, size_t size) {
  const auto* byte = static_cast<const unsigned char*>(object);
  for (size_t i = 0; i < size; ++i) {
    if (byte[i] != kPattern) return false;
  }
  return true;
}

void reportObjectInFreedBlock(const void* object, const char* what) {
  if (!isStillPattern(object, sizeof(pthread_cond_t))) return;
  pthread_mutex_lock(&heldLock);
  const HeldBlock* block = heldBlockHolding(object);
  if (block != nullptr) {
    char line[200];
    std::snprintf(line, sizeof line, "freed_block_watch: pid %d: a renderer thread %s at offset %zu of a freed %zu-byte block\n",
                  getpid(), what, static_cast<size_t>(static_cast<const unsigned char*>(object) - block->start),
                  block->size);
    say(line);
    sayStack(*block);
    _exit(kFreedObjectInUse);
  }
  pthread_mutex_unlock(&heldLock);
}

bool isRendererThread() {
  char name[16] = "";
  pthread_getname_np(pthread_self(), name, sizeof name);
  return std::strncmp(name, kRendererThreadPrefix, sizeof kRendererThreadPrefix - 1) == 0;
}

int findUnwinder(dl_phdr_info* object, size_t, void*) {
  if (object->dlpi_name == nullptr || std::strstr(object->dlpi_name, "libgcc_s") == nullptr) return 0;
  for (int i = 0; i < object->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = object->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
    unwinderStart = object->dlpi_addr + segment.p_vaddr;
    unwinderEnd = unwinderStart + segment.p_memsz;
  }
  return 1;
}

bool isFreedByUnwinder(const void* caller) {
  const auto address = reinterpret_cast<uintptr_t>(caller);
  return address >= unwinderStart && address < unwinderEnd;
}

__attribute__((constructor)) void startWatch() {
  insideWatch = true;
  // Loads the unwinder, which then is found among the loaded objects.
  void* warmUp[2];
  backtrace(warmUp, 2);
  dl_iterate_phdr(findUnwinder, nullptr);
  if (const char* sizes = std::getenv("FREED_BLOCK_WATCH_SIZES")) {
    char* rest = nullptr;
    smallestWatched = std::strtoul(sizes, &rest, 10);
    largestWatched = (rest != nullptr && *rest == '-') ? std::strtoul(rest + 1, nullptr, 10) : smallestWatched;
  }
  if (const char* stall = std::getenv("FREED_BLOCK_WATCH_STALL_US")) stallMicroseconds = std::atol(stall);
  insideWatch = false;
  isReady = true;
}

__attribute__((destructor)) void endWatch() {
  pthread_mutex_lock(&heldLock);
  for (unsigned i = 0; i < heldCount; ++i) checkPattern(held[i]);
  pthread_mutex_unlock(&heldLock);
}

}  // namespace

extern "C" void free(void* pointer) noexcept {
  if (pointer == nullptr || insideWatch || !isReady) return __libc_free(pointer);
  const size_t size = malloc_usable_size(pointer);
  if (size < smallestWatched || size > largestWatched || isFreedByUnwinder(__builtin_return_address(0)))
    return __libc_free(pointer);
  insideWatch = true;
  HeldBlock block;
  block.start = static_cast<unsigned char*>(pointer);
  block.size = size;
  block.freeingThread = gettid();
  block.depth = backtrace(block.stack, kStackDepth);
  std::memset(pointer, kPattern, size);
  pthread_mutex_lock(&heldLock);
  HeldBlock leaving{};
  if (heldCount == kHeldBlocks)
    leaving = held[nextSlot];
  else
    ++heldCount;
  held[nextSlot] = block;
  nextSlot = (nextSlot + 1) % kHeldBlocks;
  if (leaving.start != nullptr) checkPattern(leaving);
  pthread_mutex_unlock(&heldLock);
  if (leaving.start != nullptr) __libc_free(leaving.start);
  insideWatch = false;
}

extern "C" int pthread_cond_broadcast(pthread_cond_t* condition) noexcept {
  using Broadcast = int (*)(pthread_cond_t*);
  static const auto real = reinterpret_cast<Broadcast>(dlvsym(RTLD_NEXT, "pthread_cond_broadcast", "GLIBC_2.3.2"));
  if (stallMicroseconds > 0 && isRendererThread()) {
    usleep(static_cast<useconds_t>(stallMicroseconds));
    reportObjectInFreedBlock(condition, "wakes the waiters of a condition variable");
  }
  return real(condition);
}
