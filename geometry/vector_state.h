#pragma once
// ClearUpperVectorState(): on an x86-64 CPU with AVX, clears the upper halves of the vector
// registers, which a library's AVX routine (such as a fill of a fresh image) may leave in use.
// While they are, every SSE instruction of ours waits on them: the arc length's loop ran 2.4 times
// slower after a fresh frame. Changes no value; a no-op on other CPUs and in AVX builds.

namespace kurvolant {

inline void ClearUpperVectorState() {
#if defined(__x86_64__) && !defined(__AVX__)
    static const bool has_avx = __builtin_cpu_supports("avx");
    if (has_avx) __asm__ __volatile__("vzeroupper");
#endif
}

}  // namespace kurvolant
