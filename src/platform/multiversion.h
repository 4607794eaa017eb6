#pragma once

// Loops built twice, for AVX2 and for any processor of the family, one chosen when the program
// starts. Only x86 has these versions; elsewhere each function is built once, as its default.
// TRIMBORA_NO_MULTIVERSION (the CMake option TRIMBORA_MULTIVERSION=OFF, as the sanitizer build
// has it) builds only the defaults on x86 too, so that their loops are tested on an AVX2 host.
// Windows has x86 but not the ifunc resolver the choice at start-up needs: built once there too.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(TRIMBORA_NO_MULTIVERSION) && \
    !defined(_WIN32)
#define TRIMBORA_MULTIVERSION 1
#define TRIMBORA_CLONES_AVX2 __attribute__((target_clones("avx2", "default")))
#define TRIMBORA_TARGET_AVX2 __attribute__((target("avx2")))
#define TRIMBORA_TARGET_DEFAULT __attribute__((target("default")))
#else
#define TRIMBORA_MULTIVERSION 0
#define TRIMBORA_CLONES_AVX2
#define TRIMBORA_TARGET_DEFAULT
#endif
