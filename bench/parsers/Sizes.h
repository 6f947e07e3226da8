#pragma once
// Every parser benchmark runs at the same four multiples of its base size.
// bench/run reads the first and the last (ten times the first) to give the
// cost of ten times the input. A base size is large enough that fixed costs
// do not hide the growth, and that the working set has already outgrown the
// fastest caches: a step between two cache levels is not the parser's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

namespace parsebench {

inline void Sizes(benchmark::internal::Benchmark* b, long base) {
  b->Arg(base)->Arg(2 * base)->Arg(5 * base)->Arg(10 * base);
  b->Complexity(benchmark::oN);
  b->Unit(benchmark::kMillisecond);
}

// The largest data cache of the machine (the last level, shared or not) in
// bytes, as the system describes the first processor's; sysconf's figure
// where the system does not say, and a common server's 32 MiB where neither
// does. Kept within 1 to 256 MiB, so that a wrong figure cannot make the
// inputs tiny or the run endless.
inline long LastLevelCache() {
  static const long bytes = [] {
    long best = 0;
    int bestLevel = 0;
    for (int i = 0;; ++i) {
      const std::string dir = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(i) + "/";
      std::ifstream levelFile(dir + "level"), typeFile(dir + "type"), sizeFile(dir + "size");
      int level = 0;
      std::string type, size;
      if (!(levelFile >> level) || !(sizeFile >> size)) break;
      typeFile >> type;
      if (type == "Instruction" || size.empty() || !std::isdigit(static_cast<unsigned char>(size[0])))
        continue;
      long value = std::stol(size);
      const char unit = static_cast<char>(std::toupper(static_cast<unsigned char>(size.back())));
      value *= unit == 'K' ? 1024L : unit == 'M' ? 1024L * 1024 : unit == 'G' ? 1024L * 1024 * 1024 : 1;
      if (level > bestLevel || (level == bestLevel && value > best)) {
        bestLevel = level;
        best = value;
      }
    }
#ifdef _SC_LEVEL3_CACHE_SIZE
    if (best <= 0) best = sysconf(_SC_LEVEL3_CACHE_SIZE);
    if (best <= 0) best = sysconf(_SC_LEVEL2_CACHE_SIZE);
#endif
    if (best <= 0) best = 32L * 1024 * 1024;
    return std::clamp(best, 1024L * 1024, 256L * 1024 * 1024);
  }();
  return bytes;
}

// For a parser quick enough per byte that memory, not its own work, sets
// its pace once the data leaves the cache: already at x its input and
// output together (bytesPerUnit for each unit of the size) take twice the
// last-level cache, so that x and 10x both run from memory. (With x in the
// cache and 10x not, the chunked decoder read 19.5 where 12 is the limit.)
inline void SizesPastCache(benchmark::internal::Benchmark* b, long base, long bytesPerUnit) {
  const long pastCache = (2 * LastLevelCache() + bytesPerUnit - 1) / bytesPerUnit;
  Sizes(b, std::max(base, pastCache));
}

}  // namespace parsebench
