// Linked into the test programs of a thread-sanitizer build. The font library
// starts up in a thread of the toolkit library, and the software renderer of
// the display server runs its own worker threads; these libraries synchronise
// through primitives the build does not instrument, so their accesses among
// themselves look unordered. Races in our own code are still reported.
extern "C" const char* __tsan_default_suppressions() {
  return "race:libfontconfig.so\n"
         "race:libglib-2.0.so\n"
         "race:swrast_dri.so\n";
}
