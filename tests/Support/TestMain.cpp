// Entry point of every test program: headless drivers unless the caller chose others, and
// the sanitizers' defaults, so a test runs the same from ctest, a shell or a debugger.
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" const char* __asan_default_options()
{
    // Slow unwinding gives the full stacks the leak suppressions match on.
    return "detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// What the GL driver, LLVM and SDL keep until the process ends; never our own code.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:kms_swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libSDL2\n"
           "leak:libGLdispatch\n"
           "leak:libEGL.so\n"
           "leak:libGL.so\n"
           "leak:libdbus\n"
           "leak:libX11\n"
           "leak:libfontconfig\n";
}

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
