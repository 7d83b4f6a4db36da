// Says whether this build is instrumented with AddressSanitizer and UndefinedBehaviorSanitizer: it
// is built with the flags of every other program of the build, and the sanitizers' runtimes define
// these entry points only when they are linked in. Exit 0 when both are, 1 otherwise.
#include <cstdio>

extern "C" {
void __asan_init() __attribute__((weak));
void __ubsan_handle_add_overflow() __attribute__((weak));
}

int main() {
    const bool address = &__asan_init != nullptr;
    const bool undefined = &__ubsan_handle_add_overflow != nullptr;
    std::printf("AddressSanitizer: %s, UndefinedBehaviorSanitizer: %s\n", address ? "linked" : "absent",
                undefined ? "linked" : "absent");
    return address && undefined ? 0 : 1;
}
