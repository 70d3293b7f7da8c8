// What the processor running the game can do, asked once: code built for every x86-64 picks wider
// vector paths where they exist.
#pragma once

#if defined(__SSE2__)
inline bool CpuHasAvx() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return has;
}
#endif
