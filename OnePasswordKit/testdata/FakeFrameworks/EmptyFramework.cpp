// A fake framework or runtime library with nothing in it: only loading it is of interest.
extern "C" [[gnu::visibility("default")]] int fakeOnePasswordEmptyFramework() { return 0; }
