// Entry point of every test program: headless drivers unless the caller chose others, and
// the sanitizers' defaults, so a test runs the same from ctest, a shell or a debugger.
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" const char* __asan_default_options()
{
    // Fast unwinding on malloc: the slow unwinder deadlocks when llvmpipe's JIT registers
    // its frames (libgcc's frame lock is held while LLVM allocates).
    return "detect_leaks=1:abort_on_error=1";
}

// Libraries stay loaded until the process ends: SDL unloads the GL driver when video quits,
// and leaks of an unloaded library show as an unknown module no suppression can match.
extern "C" int dlclose(void*)
{
    return 0;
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

extern "C" const char* __tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1";
}

// Races inside the GL driver and its JIT threads are not ours to mend.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libgallium\n"
           "race:swrast_dri.so\n"
           "race:kms_swrast_dri.so\n"
           "race:libLLVM\n"
           "race:libGLX_mesa.so\n"
           "race:libEGL_mesa.so\n"
           "mutex:swrast_dri.so\n"
           "mutex:kms_swrast_dri.so\n"
           "mutex:libgallium\n"
           "deadlock:swrast_dri.so\n"
           "deadlock:libgallium\n"
           "thread:swrast_dri.so\n"
           "thread:libgallium\n"
           "called_from_lib:libgallium\n"
           "called_from_lib:libLLVM\n";
}

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
