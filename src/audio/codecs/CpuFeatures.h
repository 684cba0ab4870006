// Which instruction set the decoders' inner loops use. Each vectorised loop has a portable twin
// that computes the same integers; tests run both and compare.
#pragma once

namespace quor::codecs {

// True when the processor has AVX2 and the portable code has not been forced.
bool useAvx2() noexcept;

// Forces the portable loops (true) or lets the processor decide again (false).
void forcePortableCodeForTesting(bool portable) noexcept;

} // namespace quor::codecs

#if defined(__GNUC__) && defined(__x86_64__)
#define QUOR_HAVE_AVX2_PATH 1
#define QUOR_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define QUOR_HAVE_AVX2_PATH 0
#define QUOR_TARGET_AVX2
#endif
