// Linked into the launcher only in AddressSanitizer builds. The launcher hands the runtime strings and
// vectors that live as long as the process, and the runtime keeps its own allocations to the end, so
// leak reports at exit would only bury real findings.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
