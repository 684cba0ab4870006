// The sanitizers' run-time options of every fuzz program (cmake/TessivFuzz.cmake); ASAN_OPTIONS
// in the environment still adds to or overrides them.
//
// AddressSanitizer holds back 256 MB of freed memory by default before it hands any out again,
// so a program that allocates a few hundred kilobytes an input touched fresh pages for each one
// and spent more time in page faults than in the code under test. 16 MB still keeps every block
// an input frees away from that input's later allocations.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}
