// The fake of 1Password's generated-code framework: a symbol the late fake of AgileLibrary binds to.
extern "C" {
[[gnu::visibility("default")]] int fakeOnePasswordGeneratedCodeVersion = 1;
}
